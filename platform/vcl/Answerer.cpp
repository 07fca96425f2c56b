#include "platform/vcl/Answerer.h"

#include <cstdlib>
#include <deque>
#include <optional>

#include "platform/vcl/Application.h"
#include "platform/vcl/FocusReturn.h"

namespace {

struct Script {
    std::optional<bool> Scripted;
    std::deque<TDialogAnswer> Queue;
    std::function<TDialogAnswer(const TDialogRequest&)> Responder;
    std::vector<TDialogRequest> Requests;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Headless platforms have nobody to answer, so they start scripted. Without a platform named and without a
// display the layer starts Qt offscreen, which may happen only after this first request.
bool HeadlessPlatform()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform)
        return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    const String name = platform;
    return name.starts_with("offscreen") || name.starts_with("minimal");
}

bool IsScripted()
{
    Script& script = TheScript();
    if (!script.Scripted)
        script.Scripted = HeadlessPlatform();
    return *script.Scripted;
}

} // namespace

namespace Answerer {

void UseScript()
{
    Script& script = TheScript();
    script.Scripted = true;
    script.Queue.clear();
    script.Responder = nullptr;
    script.Requests.clear();
}

void UseInteractive()
{
    TheScript().Scripted = false;
}

bool Scripted()
{
    return IsScripted();
}

void QueueAnswer(const TDialogAnswer& answer)
{
    TheScript().Queue.push_back(answer);
}

void SetResponder(std::function<TDialogAnswer(const TDialogRequest&)> responder)
{
    TheScript().Responder = std::move(responder);
}

const std::vector<TDialogRequest>& Requests()
{
    return TheScript().Requests;
}

int PendingAnswers()
{
    return static_cast<int>(TheScript().Queue.size());
}

bool HasResponder()
{
    return static_cast<bool>(TheScript().Responder);
}

TDialogAnswer CancelAnswer(const TDialogRequest& request)
{
    TDialogAnswer answer;
    if (request.Kind != TDialogKind::Message) {
        answer.Result = mrCancel;
        return answer;
    }
    for (TMsgDlgBtn button : {mbCancel, mbNo, mbOK, mbClose, mbAbort}) {
        if (request.Buttons.Contains(button)) {
            answer.Result = ModalResultOf(button);
            return answer;
        }
    }
    answer.Result = mrOk;
    return answer;
}

TDialogAnswer Ask(const TDialogRequest& request, const std::function<TDialogAnswer()>& interactive)
{
    // Stay-on-top windows (the waterfall) must not cover the dialog's fields.
    Application->NormalizeTopMosts();
    struct Restore {
        ~Restore() { Application->RestoreTopMosts(); }
    } restore;
    if (!IsScripted()) {
        const TFocusReturn focusReturn;
        return interactive();
    }
    Script& script = TheScript();
    script.Requests.push_back(request);
    if (!script.Queue.empty()) {
        TDialogAnswer answer = script.Queue.front();
        script.Queue.pop_front();
        return answer;
    }
    if (script.Responder) {
        // A copy: the responder may replace itself.
        auto responder = script.Responder;
        return responder(request);
    }
    return CancelAnswer(request);
}

} // namespace Answerer
