#pragma once
// The window "Average": while it is visible the main window averages the scaled values and shows the mean
// and the number of values here. Hiding it ends the average; the next showing starts a new one.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

class TfAverage : public TForm {
public:
    explicit TfAverage(TComponent* AOwner);

    TLabeledEdit* eAvrage;
    TLabeledEdit* eSample;
};

extern TfAverage* fAverage;
