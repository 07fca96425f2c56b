#include "transform/FitReport.h"

#include "geodesy/EngineSettings.h"

TFitReport::TFitReport(TComponent* owner) : FWindow(new TFormOutput(owner))
{
    FormOutput = FWindow;
    FWindow->HelmertMemo->Lines->Clear();
    FWindow->HelmertMemo->Lines->BeginUpdate();
}

TFitReport::~TFitReport()
{
    if (FormOutput == FWindow)
        FormOutput = nullptr;
    delete FWindow;
}

void TFitReport::Add(const String& line)
{
    FWindow->HelmertMemo->Lines->Add(line);
}

void TFitReport::AddGrid(TStringGrid* grid)
{
    for (int row = 0; row < grid->RowCount; ++row) {
        String line;
        for (int col = 0; col < grid->ColCount; ++col)
            line += grid->Cells[col][row] + "\t";
        Add(line);
    }
}

void TFitReport::Show()
{
    FWindow->HelmertMemo->Lines->EndUpdate();
    FWindow->ShowModal();
}

String MetreText(long double value)
{
    return FloatToStrF(value, ffFixed, 20, DistanceDecimals());
}
