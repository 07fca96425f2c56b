#pragma once
// An edit that holds upper-case letters only, as the class library's edit with CharCase ecUpperCase: text typed
// or set from code is turned to upper case before OnChange sees it.
#include "platform/vcl/StdCtrls.h"

class TUpperCaseEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    void Change() override;
};
