#pragma once
// While it lives, a form takes no input from the user (no keys, no clicks, no menus) but keeps painting and can
// still be closed: for a long job that reads what the form holds while the message queue runs, so that nothing
// changes under it. The form's own Enabled comes back at the end, and the control that had the focus gets it
// back.
#include <memory>

#include "platform/vcl/Forms.h"

class TInputHeld {
public:
    // Null: no form, nothing held.
    explicit TInputHeld(TCustomForm* form);
    ~TInputHeld();
    TInputHeld(const TInputHeld&) = delete;
    TInputHeld& operator=(const TInputHeld&) = delete;

private:
    struct TFocus;
    TCustomForm* FForm;
    bool FWasEnabled = true;
    std::unique_ptr<TFocus> FFocus;
};
