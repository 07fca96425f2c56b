#pragma once
// Zentova's process-wide number and date formats.

// '.' as decimal separator (every number the program writes or reads through the class library), ',' as list
// and thousands separator, ':' as date separator, dates "yyyy-MM-dd" and times "hhnnsszzz".
void ApplyFormatSettings();
