#pragma once
// Zentova started as the program starts it, for the tests of the fit tabs: the report windows the estimates
// show are read and closed by the script (No to the save prompt), and every message is recorded.
#include <memory>
#include <vector>

#include "tests/transform/TransformTesting.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/SVP.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/uFormOutput.h"
#include "transform/uGeoForm.h"

namespace transform_test {

class FitTabs : public ZentovaShown {
protected:
    void SetUp() override
    {
        UseScratchSettings();
        StartZentova();
        Answerer::SetResponder([this](const TDialogRequest& request) { return Respond(request); });
    }
    void TearDown() override
    {
        Answerer::UseScript();
        ZentovaShown::TearDown();
    }

    // Reads a shown report window and closes it without saving; answers every other request with its
    // cancel answer, or with `Answer` when the test sets it.
    virtual TDialogAnswer Respond(const TDialogRequest& request)
    {
        if (request.Kind == TDialogKind::ModalForm) {
            if (auto* report = dynamic_cast<TFormOutput*>(request.Form)) {
                std::vector<String> lines;
                for (int i = 0; i < report->HelmertMemo->Lines->Count(); ++i)
                    lines.push_back(report->HelmertMemo->Lines->Strings(i));
                Reports.push_back(lines);
                return {mrCancel};
            }
        }
        if (request.Kind == TDialogKind::Message && request.Text == "The data will be lost. Save it now?")
            return {mrNo};
        if (Answer)
            return Answer(request);
        return Answerer::CancelAnswer(request);
    }

    // The texts of the message boxes shown so far, without the save prompts of the report windows closed.
    static std::vector<String> Messages()
    {
        std::vector<String> texts;
        for (const TDialogRequest& request : Answerer::Requests())
            if (request.Kind == TDialogKind::Message && request.Text != "The data will be lost. Save it now?")
                texts.push_back(request.Text);
        return texts;
    }

    // Fills a grid's rows 1 and up, one row per entry, the title row left as it is.
    static void Fill(TStringGrid* grid, const std::vector<std::vector<String>>& rows)
    {
        grid->RowCount = int(rows.size()) + 1;
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                grid->Cells[int(c)][int(r) + 1] = rows[r][c];
    }

    std::vector<std::vector<String>> Reports; // the lines of every report shown
    std::function<TDialogAnswer(const TDialogRequest&)> Answer;
};

} // namespace transform_test
