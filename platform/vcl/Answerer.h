#pragma once
// The one answerer of message boxes, input queries, file, font and colour dialogs and modal forms.
//
// In the programs every request is put to the user. In tests the answerer is scripted: each request is
// recorded (kind, caption, text, buttons) and answered from a queue of answers or by a responder function,
// so nothing blocks a headless test. With an empty queue and no responder a request gets its cancel answer
// (Cancel, else No, else OK for messages; false for dialogs and queries; mrCancel for modal forms).
// The answerer is scripted from the start when Qt runs on the offscreen or minimal platform.
//
//     Answerer::UseScript();
//     Answerer::QueueAnswer({mrYes});
//     EXPECT_EQ(MessageDlg("Save?", mtConfirmation, mbYesNo, 0), mrYes);
//     EXPECT_EQ(Answerer::Requests().back().Text, "Save?");
#include <functional>
#include <vector>

#include "platform/vcl/Types.h"
#include "platform/vcl/UITypes.h"

class TCustomForm;

enum class TDialogKind { Message, Input, OpenFile, SaveFile, Font, Color, ModalForm };

struct TDialogRequest {
    TDialogKind Kind = TDialogKind::Message;
    String Caption;                  // window title
    String Text;                     // message text; the prompt of an input query
    TMsgDlgType Type = mtInformation; // message icon
    TMsgDlgButtons Buttons = mbOK;   // message buttons
    String Value;                    // input: the text offered; file: the file name offered
    String Filter;                   // file: "desc|mask|desc|mask"
    int FilterIndex = 1;             // file: 1-based
    String InitialDir;               // file
    String DefaultExt;               // file
    TCustomForm* Form = nullptr;     // modal form being shown
};

struct TDialogAnswer {
    TDialogAnswer() = default;
    TDialogAnswer(TModalResult result, String value = "") : Result(result), Value(std::move(value)) {}

    // mrOk/mrYes/... for messages and modal forms; mrOk accepts a dialog or query, anything else cancels.
    TModalResult Result = mrOk;
    String Value;                    // input text, or the chosen file name
    int FilterIndex = 0;             // chosen file filter, 1-based; 0 keeps the offered one
    int Color = 0;                   // chosen colour (TColor)
    String FontName;                 // chosen font; empty keeps the offered one
    int FontSize = 0;                // chosen font size in points; 0 keeps the offered one
};

namespace Answerer {

// Test API ---------------------------------------------------------------------------------------
// Records and scripts every request from now on; forgets queued answers, responder and records.
void UseScript();
// Puts every request to the user again.
void UseInteractive();
bool Scripted();
// Answers in order of the requests to come.
void QueueAnswer(const TDialogAnswer& answer);
// Answers the requests that find the queue empty. A responder may process events while it "thinks", as a
// user reading a message would, or work the modal form of the request before answering.
void SetResponder(std::function<TDialogAnswer(const TDialogRequest&)> responder);
// Every request since UseScript, oldest first.
const std::vector<TDialogRequest>& Requests();
int PendingAnswers();
bool HasResponder();

// Layer API --------------------------------------------------------------------------------------
// Puts a request to the script, or to the user through `interactive`.
TDialogAnswer Ask(const TDialogRequest& request, const std::function<TDialogAnswer()>& interactive);
// The answer a request gets when nobody gives one.
TDialogAnswer CancelAnswer(const TDialogRequest& request);

} // namespace Answerer
