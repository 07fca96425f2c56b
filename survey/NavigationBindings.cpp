// Binds the main window's menu items, tool buttons, canvas events, keys and status bar to the document,
// import and tool commands.
#include "survey/unavigation.h"

void TFNav::BindToolsAndDocuments()
{
    using THandler = void (TFNav::*)(TObject*);
    const auto click = [this](THandler handler) {
        return [this, handler](TObject* Sender) { (this->*handler)(Sender); };
    };
    const std::pair<TMenuItem*, THandler> items[] = {
        {New1, &TFNav::New1Click},
        {Open1, &TFNav::Open1Click},
        {SaveAs1, &TFNav::SaveAs1Click},
        {Import1, &TFNav::Import1Click},
        {Export1, &TFNav::Export1Click},
        {In1, &TFNav::ZoominClick},
        {Out1, &TFNav::ZoomoutClick},
        {Extents1, &TFNav::ZoomextentsClick},
        {Window2, &TFNav::ZoomwindowClick},
        {Dynamic1, &TFNav::ZoomdynamicClick},
        {OpenLogFolder1, &TFNav::OpenLogFolder1Click},
        {Cleartracksunfixed1, &TFNav::tbFloatClick},
        {Cleartracksfixed1, &TFNav::tbFixedClick},
        {Clearshapesuseradded1, &TFNav::ToolButton11Click},
        // Shows Delete after Select Track; as the menu takes the key before the window's key handler, the
        // item does what the key does.
        {Deletetracksselected1, &TFNav::bDelSelectedClick},
        {QuarexNTRIPClient1, &TFNav::QuarexNTRIPClient1Click},
        {Generate1, &TFNav::Generate1Click},
        {RemoteSupport1, &TFNav::RemoteSupport1Click},
    };
    for (const auto& [item, handler] : items)
        item->OnClick = click(handler);

    const std::pair<TToolButton*, THandler> buttons[] = {
        {ToolButton156, &TFNav::Open1Click},
        {Zoomin, &TFNav::ZoominClick},
        {Zoomout, &TFNav::ZoomoutClick},
        {Zoomextents, &TFNav::ZoomextentsClick},
        {Zoomwindow, &TFNav::ZoomwindowClick},
        {Zoomdynamic, &TFNav::ZoomdynamicClick},
        {bMouseSelect, &TFNav::bMouseSelectClick},
        {ToolButton11, &TFNav::ToolButton11Click},
        {bExit, &TFNav::bExitClick},
        {bRestart, &TFNav::bRestartClick},
        {tbFixed, &TFNav::tbFixedClick},
        {tbFloat, &TFNav::tbFloatClick},
        {tbAuto, &TFNav::tbAutoClick},
        {bSelectTracks, &TFNav::bSelectTracksClick},
        {bDelSelected, &TFNav::bDelSelectedClick},
        {ToolButton7, &TFNav::ToolButton10Click},
        {ToolButton12, &TFNav::ToolButton9Click},
        {ToolButton21, &TFNav::ToolButton16Click},
        {ToolButton23, &TFNav::ToolButton14Click},
        {ToolButton27, &TFNav::ToolButton19Click},
        {ToolButton28, &TFNav::ToolButton15Click},
        {ToolButton29, &TFNav::ToolButton17Click},
        {ToolButton30, &TFNav::ToolButton20Click},
        {ToolButton31, &TFNav::ToolButton18Click},
    };
    for (const auto& [button, handler] : buttons)
        button->OnClick = click(handler);

    OpenDialog1->Options = TOpenOptions() << ofHideReadOnly << ofEnableSizing << ofPathMustExist << ofFileMustExist;
    SaveDialog1->Options = TOpenOptions() << ofHideReadOnly << ofEnableSizing << ofOverwritePrompt;

    fcad->OnShapeNumberSelected = [this](TObject* Sender, short ShapeType, long ShapeNumber) {
        fcadShapeNumberSelected(Sender, ShapeType, ShapeNumber);
    };
    fcad->OnWorldMouseMove = [this](TObject* Sender, short Shift, double X, double Y, double Magnitude,
                                    double Angle) { fcadWorldMouseMove(Sender, Shift, X, Y, Magnitude, Angle); };
    fcad->OnWorldMouseDown = [this](TObject* Sender, short Button, short Shift, short Action, double X, double Y) {
        fcadWorldMouseDown(Sender, Button, Shift, Action, X, Y);
    };
    fcad->OnDrawBegin = [this](TObject* Sender, short ShapeType, double X, double Y) {
        fcadDrawBegin(Sender, ShapeType, X, Y);
    };
    fcad->OnDrawEnd = [this](TObject* Sender, short ShapeType, double X, double Y) {
        fcadDrawEnd(Sender, ShapeType, X, Y);
    };
    fcad->OnDblClick = click(&TFNav::fcadDblClick);
    OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
    sStatusBar->OnDblClick = click(&TFNav::sStatusBarDblClick);
    tScreenshot->OnTimer = click(&TFNav::tScreenshotTimer);
}
