#include "platform/vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/vcl/Answerer.h"
#include "platform/vcl/ClearPlacement.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/FocusReturn.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/KeyDelivery.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MenusQt.h"

namespace {

// Never destroyed: a form freed late (by a static owner at exit) still leaves the list safely.
std::vector<TCustomForm*>& AllForms()
{
    static auto* forms = new std::vector<TCustomForm*>;
    return *forms;
}

// The stay-on-top windows go and come back with the main window: minimised without a tray to hide in, it
// would leave them alone on an empty desktop. A dialog or a tool window the window manager takes along itself (it
// is transient for the main window): shown again by the program while the window manager restores it, it would
// come up minimised and take the main window back down with it. Their Visible stays as it is.
void StayOnTopsFollowMainWindow(bool minimized)
{
    for (TCustomForm* form : AllForms()) {
        if (form == Application->MainForm || form->FormStyle != fsStayOnTop || !form->Visible)
            continue;
        QWidget* window = WidgetOf(form);
        if (window->windowType() != Qt::Window || (window->windowHandle() && window->windowHandle()->transientParent()))
            continue;
        if (minimized) {
            window->hide();
        } else {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
        }
    }
}

TRect RectOf(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A window manager's frame as the larger ones draw it: borders of 8 pixels, a title bar of 32.
const QMargins UsualFrame(8, 32, 8, 8);

// The form's window once the window manager has put its frame around it; null before (hidden, just shown,
// or no window manager at all).
const QWidget* FramedWindow(const TCustomForm* form)
{
    if (!form || !form->Showing())
        return nullptr;
    const QWidget* window = WidgetOf(const_cast<TCustomForm*>(form));
    return window->frameGeometry() != window->geometry() ? window : nullptr;
}

QMargins MeasuredFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins measured(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                            frame.bottom() - inner.bottom());
    // At a larger scale a border of one device pixel reads as none: counted as a whole pixel, frames placed
    // edge to edge neither overlap nor leave the screen by it.
    if (window->devicePixelRatioF() <= 1)
        return measured;
    return QMargins(std::max(measured.left(), 1), std::max(measured.top(), 1), std::max(measured.right(), 1),
                    std::max(measured.bottom(), 1));
}

// The frame's width on each side of the form's window: measured once the window manager has framed it.
// Before, each side is the widest of those of the windows framed so far (a window manager frames a resizable
// window, a dialog and a maximised window each in its own way, and a frame guessed too thin would let the
// window reach the main window's bars or past the screen's edge); a usual frame while none is framed. A usual
// frame beside measured ones would make a place the user chose seem to leave the screen or reach the bars.
// None for a borderless form or without a window system.
QMargins FrameMargins(const TCustomForm* form)
{
    if (form->BorderStyle == bsNone || QGuiApplication::platformName() == "offscreen")
        return QMargins();
    if (const QWidget* window = FramedWindow(form))
        return MeasuredFrame(window);
    std::optional<QMargins> widest;
    for (const TCustomForm* other : AllForms()) {
        if (const QWidget* window = FramedWindow(other)) {
            const QMargins frame = MeasuredFrame(window);
            widest = widest ? QMargins(std::max(widest->left(), frame.left()), std::max(widest->top(), frame.top()),
                                       std::max(widest->right(), frame.right()),
                                       std::max(widest->bottom(), frame.bottom()))
                            : frame;
        }
    }
    return widest.value_or(UsualFrame);
}

// The form's client area less its aligned bars (menu, tool bars, status bar, side panels), on the desktop.
TRect UnbarredArea(TCustomForm* form)
{
    TRect area = form->ClientRect();
    for (int i = 0; i < form->ControlCount(); ++i) {
        const TControl* control = form->Controls(i);
        if (!control->Visible)
            continue;
        const TRect r = control->BoundsRect;
        switch (control->Align) {
        case alTop: area.Top = std::max(area.Top, r.Bottom); break;
        case alBottom: area.Bottom = std::min(area.Bottom, r.Top); break;
        case alLeft: area.Left = std::max(area.Left, r.Right); break;
        case alRight: area.Right = std::min(area.Right, r.Left); break;
        default: break;
        }
    }
    TRect onScreen(form->ClientToScreen(area.TopLeft()), form->ClientToScreen(area.BottomRight()));
    // Until the window manager has framed it, the window's top left is where the frame's will be.
    if (!FramedWindow(form)) {
        const QMargins frame = FrameMargins(form);
        onScreen = TRect(onScreen.Left + frame.left(), onScreen.Top + frame.top(), onScreen.Right + frame.left(),
                         onScreen.Bottom + frame.top());
    }
    return onScreen;
}

// The least client height that shows every control of the form: the lowest edge of the controls placed by
// hand, or the bars stacked along the top and bottom edges, whichever needs more.
int ControlsExtent(TCustomForm* form)
{
    int placed = 0;
    int stacked = 0;
    for (int i = 0; i < form->ControlCount(); ++i) {
        const TControl* control = form->Controls(i);
        if (!control->Visible)
            continue;
        switch (control->Align) {
        case alTop:
        case alBottom: stacked += control->Height; break;
        case alNone: placed = std::max(placed, control->Top + control->Height); break;
        default: break;
        }
    }
    return std::max(placed, stacked);
}

// The least client size that shows every control of `parent` whole: the far edges of the controls placed by
// hand, the bars stacked along its edges, and what the controls that stretch with it need inside them. A bar
// along the top or bottom spans the whole width, beside the columns along the left and right, not after them.
TPoint NeededClient(const TWinControl* parent)
{
    int placedWidth = 0, placedHeight = 0, stackedHeight = 0, stackedWidth = 0, innerWidth = 0, innerHeight = 0;
    int barWidth = 0;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* control = parent->Controls(i);
        if (!control->Visible)
            continue;
        const auto* win = dynamic_cast<const TWinControl*>(control);
        const TPoint inner = win ? NeededClient(win) : TPoint(control->Width, control->Height);
        switch (control->Align) {
        case alNone:
            placedWidth = std::max(placedWidth, control->Left + control->Width);
            placedHeight = std::max(placedHeight, control->Top + control->Height);
            break;
        case alTop:
        case alBottom:
            stackedHeight += control->Height;
            barWidth = std::max(barWidth, inner.X);
            break;
        case alLeft:
        case alRight:
            stackedWidth += control->Width;
            innerHeight = std::max(innerHeight, inner.Y);
            break;
        default:
            innerWidth = std::max(innerWidth, inner.X);
            innerHeight = std::max(innerHeight, inner.Y);
            break;
        }
    }
    return TPoint(std::max({placedWidth, barWidth, stackedWidth + innerWidth}),
                  std::max(placedHeight, stackedHeight + innerHeight));
}

// A dialog or a tool window belongs to the main window, as on Windows: the window manager keeps it above the
// main window when that is clicked, and minimises and restores it with the main window. One of the program as
// a whole may drop behind the main window, and a tool window would stay alone on the desktop when the main
// window is minimised.
void OwnByMainWindow(TCustomForm* form)
{
    TCustomForm* main = Application->MainForm;
    const bool owned = form->BorderStyle == bsDialog || form->BorderStyle == bsToolWindow ||
                       form->BorderStyle == bsSizeToolWin;
    if (!owned || !main || main == form || !main->Showing())
        return;
    QWidget* window = WidgetOf(form);
    window->winId();
    window->windowHandle()->setTransientParent(WidgetOf(main)->windowHandle());
}

// The form whose window is active, other than `except`; null for none.
TCustomForm* ActiveForm(const TCustomForm* except)
{
    for (TCustomForm* form : AllForms())
        if (form != except && form->Active())
            return form;
    return nullptr;
}

// ---- Windows shown before the main window has its frame ----------------------------------------------
// A window shown at start-up, before the main window is on the screen, would be placed against the main
// window's designed bounds: its stored size and maximised state apply only when the window manager has framed
// it. Such windows wait, and show in their order once the main window's frame has settled.

// Never destroyed, as AllForms.
std::vector<TCustomForm*>& AwaitingMainFrame()
{
    static auto* forms = new std::vector<TCustomForm*>;
    return *forms;
}

bool MainFrameSettled = false;

// The main window has its frame when the window manager has framed and exposed it and its frame stays as it
// is between two looks. A window manager frames a window before it shows it: a window exposed and still unframed
// a moment later has none to wait for (no window manager, or one that draws no frames). One never exposed is
// waited for 3 seconds at most. Both on the clock: the looks of a timer come late on a busy machine.
void WatchMainFrame(TCustomForm* main, std::function<void(const std::vector<TCustomForm*>&)> settledThen)
{
    constexpr int Look = 25;
    constexpr int Unframed = 300;
    constexpr int Bound = 3000;
    auto* timer = new QTimer(WidgetContext(main));
    auto last = std::make_shared<QRect>();
    auto since = std::make_shared<QElapsedTimer>();
    auto exposedSince = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, main, last, since, exposedSince, settledThen] {
        const QWidget* window = WidgetOf(main);
        const bool exposed = window->windowHandle() && window->windowHandle()->isExposed();
        if (exposed && !exposedSince->isValid())
            exposedSince->start();
        const QRect frame = window->frameGeometry();
        const bool framed = FramedWindow(main) || (exposed && exposedSince->elapsed() >= Unframed);
        const bool settled = exposed && framed && frame == *last;
        *last = frame;
        if (!settled && since->elapsed() < Bound)
            return;
        timer->stop();
        timer->deleteLater();
        MainFrameSettled = true;
        settledThen(std::exchange(AwaitingMainFrame(), {}));
    });
    timer->start(Look);
}

} // namespace

// The top-level window of a form: the menu bar on top, the client part below. The window system's requests
// (close, resize, move, minimise, activation) go to the form.
class TFormWindow : public QWidget {
public:
    TFormWindow(TCustomForm* form, QWidget* client) : FForm(form), FClient(client)
    {
        client->setParent(this);
        client->setFocusPolicy(Qt::NoFocus);
    }
    void Detach() { FForm = nullptr; }
    void SetMenuBar(QWidget* bar)
    {
        if (FMenuBar && FMenuBar != bar)
            FMenuBar->hide();
        FMenuBar = bar;
        if (bar) {
            bar->setParent(this);
            bar->show();
        }
        LayOut();
    }
    int MenuHeight() const { return FMenuBar ? FMenuBar->sizeHint().height() : 0; }
    void LayOut()
    {
        const int menu = MenuHeight();
        if (FMenuBar)
            FMenuBar->setGeometry(0, 0, width(), menu);
        QWidget* body = FScroll ? static_cast<QWidget*>(FScroll) : FClient;
        body->setGeometry(0, menu, width(), std::max(height() - menu, 0));
    }
    // The client keeps at least `least` and scrolls where the window is smaller.
    void ScrollClient(const QSize& least)
    {
        if (!FScroll) {
            FScroll = new QScrollArea(this);
            FScroll->setFrameShape(QFrame::NoFrame);
            FScroll->setFocusPolicy(Qt::NoFocus);
            FScroll->setWidgetResizable(true);
            FScroll->setWidget(FClient);
            FScroll->show();
        }
        FClient->setMinimumSize(least);
        LayOut();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The form decides: it may refuse, hide, free itself or end the program.
        event->ignore();
        if (FForm) {
            TCustomForm* form = FForm;
            RunGuarded(form, [form] { form->Close(); });
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        LayOut();
        if (FForm && isWindow())
            FForm->ApplyBounds(FForm->Left, FForm->Top, width(), height());
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (FForm && isVisible()) {
            FForm->Left.Store(x());
            FForm->Top.Store(y());
        }
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (!FForm)
            return;
        if (event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates states = windowState();
            FForm->WindowState.Store(states & Qt::WindowMinimized   ? wsMinimized
                                     : states & Qt::WindowMaximized ? wsMaximized
                                                                    : wsNormal);
            const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
            if (FForm == Application->MainForm && wasMinimized != bool(states & Qt::WindowMinimized))
                StayOnTopsFollowMainWindow(!wasMinimized);
        } else if (event->type() == QEvent::ActivationChange) {
            RaiseEvent(isActiveWindow() ? FForm->OnActivate : FForm->OnDeactivate, FForm);
        }
    }

private:
    TCustomForm* FForm;
    QWidget* FClient;
    QPointer<QWidget> FMenuBar;
    QScrollArea* FScroll = nullptr;
};

namespace {

TFormWindow* WindowOf(TCustomForm* form)
{
    return static_cast<TFormWindow*>(WidgetOf(form));
}

} // namespace

// ---- TCustomForm ---------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomControl(AOwner)
{
    Visible.Store(false);
    Width.Store(320);
    Height.Store(240);
    AllForms().push_back(this);
}

TCustomForm::~TCustomForm()
{
    auto& forms = AllForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    auto& waiting = AwaitingMainFrame();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    if (Application->MainForm == this)
        Application->MainForm.Store(nullptr);
    if (WidgetCreated())
        WindowOf(this)->Detach();
}

void TCustomForm::operator delete(TCustomForm* form, std::destroying_delete_t)
{
    if (!form->FDestroyed) {
        form->FDestroyed = true;
        RaiseEvent(form->OnDestroy, form);
    }
    void* memory = dynamic_cast<void*>(form);
    form->~TCustomForm();
    ::operator delete(memory);
}

void TCustomForm::CreateWidget()
{
    QWidget* client = NewPaintWidget(this);
    auto* window = new TFormWindow(this, client);
    SetWidget(this, window, client);
    CaptionChanged();
    WindowFlagsChanged();
    MenuChanged();
}

void TCustomForm::DoCreate()
{
    if (FCreated)
        return;
    FCreated = true;
    RaiseEvent(OnCreate, this);
}

void TCustomForm::Paint()
{
    RaiseEvent(OnPaint, this);
}

TRect TCustomForm::ClientRect() const
{
    return {0, 0, std::max({Width.Get(), FLeastClient.X, 0}), std::max({Height - MenuHeight(), FLeastClient.Y, 0})};
}

void TCustomForm::FitWorkArea()
{
    if (BorderStyle == bsNone || WindowState == wsMinimized || QGuiApplication::platformName() == "offscreen")
        return;
    const TRect work = Screen->WorkAreaRect();
    const TPoint frame = FrameExtent();
    const int roomWidth = work.Width() - frame.X;
    const int roomHeight = work.Height() - frame.Y;
    // A maximised window takes the work area whatever its size.
    const bool maximized = WindowState == wsMaximized;
    if (!maximized && Width <= roomWidth && Height <= roomHeight)
        return;
    // A window larger than the screen (a larger scale) is cut down to it. Controls that stretch with the
    // window lay out smaller; what still does not fit scrolls, never left beyond the screen's edge.
    const int menu = MenuHeight();
    const TPoint needed = NeededClient(this);
    int width = maximized ? roomWidth : std::min<int>(Width, roomWidth);
    int height = maximized ? roomHeight : std::min<int>(Height, roomHeight);
    if (!maximized) {
        const int bar = WidgetOf(this)->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const bool tall = needed.Y > height - menu;
        const bool wide = needed.X > width;
        if (tall && !wide)
            width = std::min(std::max<int>(width, needed.X + bar), roomWidth);
        if (wide && !tall)
            height = std::min(std::max<int>(height, needed.Y + menu + bar), roomHeight);
    }
    if (needed.X > width || needed.Y > height - menu) {
        FLeastClient = TPoint(needed.X > width ? needed.X : 0, needed.Y > height - menu ? needed.Y : 0);
        WindowOf(this)->ScrollClient(QSize(FLeastClient.X, FLeastClient.Y));
    }
    if (!maximized)
        SetBounds(std::clamp<int>(Left, work.Left, work.Right - width - frame.X),
                  std::clamp<int>(Top, work.Top, work.Bottom - height - frame.Y), width, height);
}

TRect TCustomForm::FrameRect() const
{
    if (const QWidget* window = FramedWindow(this))
        return RectOf(window->frameGeometry());
    const TPoint frame = FrameExtent();
    return TRect(Left, Top, Left + Width + frame.X, Top + Height + frame.Y);
}

int TCustomForm::MenuHeight() const
{
    if (!WidgetCreated())
        return 0;
    return WindowOf(const_cast<TCustomForm*>(this))->MenuHeight();
}

void TCustomForm::PlaceWidget()
{
    if (!WidgetCreated())
        return;
    TFormWindow* window = WindowOf(this);
    window->move(Left, Top);
    const QSize size(std::max(Width.Get(), 1), std::max(Height.Get(), 1));
    // A fixed border keeps the user from resizing; code still can.
    if (FixedBorder()) {
        window->setFixedSize(size);
    } else {
        window->setMinimumHeight(Constraints->MinHeight);
        window->resize(size);
    }
    window->LayOut();
}

void TCustomForm::LayOutWindow()
{
    if (WidgetCreated())
        WindowOf(this)->LayOut();
    Realign();
}

void TCustomForm::CaptionChanged()
{
    if (WidgetCreated())
        WidgetOf(this)->setWindowTitle(QString::fromStdString(Caption));
}

void TCustomForm::WindowFlagsChanged()
{
    if (!WidgetCreated())
        return;
    QWidget* window = WidgetOf(this);
    Qt::WindowFlags flags = Qt::Window;
    switch (BorderStyle) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsDialog: flags = Qt::Dialog; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool; break;
    default: break;
    }
    if (BorderStyle != bsNone) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (BorderIcons->Contains(biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (BorderStyle != bsDialog && BorderStyle != bsToolWindow && BorderStyle != bsSizeToolWin) {
                if (BorderIcons->Contains(biMinimize))
                    flags |= Qt::WindowMinimizeButtonHint;
                if (BorderIcons->Contains(biMaximize))
                    flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    if (FormStyle == fsStayOnTop && !Application->TopMostsNormalized())
        flags |= Qt::WindowStaysOnTopHint;
    if (!TakesFocus)
        flags |= Qt::WindowDoesNotAcceptFocus;
    const bool visible = window->isVisible();
    window->setWindowFlags(flags);
    if (!FixedBorder()) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    PlaceWidget();
    // Qt hides a window whose flags change.
    if (visible)
        window->show();
}

bool TCustomForm::FixedBorder() const
{
    return BorderStyle == bsSingle || BorderStyle == bsDialog || BorderStyle == bsToolWindow;
}

void TCustomForm::WindowStateChanged()
{
    if (!WidgetCreated() || !Visible)
        return;
    QWidget* window = WidgetOf(this);
    switch (WindowState) {
    case wsMinimized: window->showMinimized(); break;
    case wsMaximized: window->showMaximized(); break;
    default: window->showNormal(); break;
    }
}

void TCustomForm::MenuChanged()
{
    if (!WidgetCreated())
        return;
    WindowOf(this)->SetMenuBar(Menu ? MenuBarOf(Menu) : nullptr);
    Realign();
}

void TCustomForm::PlaceOnShow()
{
    TRect area = Screen->WorkAreaRect();
    TCustomForm* around = nullptr;
    switch (Position) {
    case poScreenCenter:
    case poDesktopCenter:
        break;
    case poMainFormCenter:
        around = Application->MainForm;
        break;
    case poOwnerFormCenter:
        around = dynamic_cast<TCustomForm*>(Owner());
        break;
    case poDefault:
    case poDefaultPosOnly:
        // The window system's choice, made once: later showings keep where the user put the window.
        if (!FDefaultPlaced) {
            FDefaultPlaced = true;
            PlaceClearOfMainForm();
        }
        return;
    default:
        return;
    }
    if (around && around != this)
        area = around->BoundsRect;
    // Centred on a window near the screen's edge, a large dialog still opens whole on the screen, its title
    // bar last to give way.
    const TRect work = Screen->WorkAreaRect();
    const TPoint frame = FrameExtent();
    const int left = area.Left + (area.Width() - Width) / 2;
    const int top = area.Top + (area.Height() - Height) / 2;
    SetBounds(std::max(work.Left, std::min(left, work.Right - Width - frame.X)),
              std::max(work.Top, std::min(top, work.Bottom - Height - frame.Y)), Width, Height);
}

TPoint TCustomForm::FrameExtent() const
{
    const QMargins frame = FrameMargins(this);
    return TPoint(frame.left() + frame.right(), frame.top() + frame.bottom());
}

namespace {

// The work area that a window placed by the program is kept within. At a fractional scale a window's place and
// its size are each rounded to device pixels, half up, so a frame ending on the area's edge may end a device
// pixel past it.
TRect PlacementArea()
{
    TRect area = Screen->WorkAreaRect();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (const qreal ratio = screen ? screen->devicePixelRatio() : 1; ratio != std::floor(ratio)) {
        area.Right -= 1;
        area.Bottom -= 1;
    }
    return area;
}

} // namespace

void TCustomForm::PlaceClearOfMainForm()
{
    TCustomForm* main = Application->MainForm;
    if (!main || main == this)
        return;
    TClearPlacementScene scene;
    scene.MainWindow = main->FrameRect();
    scene.MapArea = UnbarredArea(main);
    scene.WorkArea = PlacementArea();
    for (TCustomForm* form : AllForms()) {
        // Showing, not Visible: a window still waiting for the main window's frame is nowhere yet.
        if (form != this && form != main && form->Showing() && form->WindowState != wsMinimized) {
            scene.Taken.push_back(form->FrameRect());
            if (form->FirstFields)
                for (const TRect& field : form->FirstFields())
                    scene.Kept.push_back(field);
        }
    }
    if (main->KeepClear)
        for (const TRect& kept : main->KeepClear())
            scene.Taken.push_back(kept);
    if (main->StoredFrameOf)
        for (const TCustomForm* form : AllForms())
            if (form != this && form != main && !form->Showing())
                if (const std::optional<TRect> stored = main->StoredFrameOf(*form))
                    scene.Stored.push_back(*stored);
    const TPoint frame = FrameExtent();
    if (const int titleBar = FrameMargins(this).top(); titleBar > 0)
        scene.TitleBar = titleBar;
    // A sizeable window gives up height to keep other windows' titles in sight, never so much that a control
    // of its own leaves the window.
    if (BorderStyle == bsSizeable || BorderStyle == bsSizeToolWin) {
        const int least = Constraints->MinHeight > 0 ? Constraints->MinHeight : MenuHeight() + ControlsExtent(this);
        scene.MinHeight = std::min(Height.Get(), least) + frame.Y;
    }
    // A sizeable window larger than the screen (a larger scale) shrinks to it.
    int width = Width + frame.X;
    int height = Height + frame.Y;
    if (!FixedBorder()) {
        width = std::min(width, scene.WorkArea.Width());
        height = std::min(height, scene.WorkArea.Height());
    }
    const TRect placed = PlaceClearOf(width, height, scene);
    SetBounds(placed.Left, placed.Top, placed.Width() - frame.X, placed.Height() - frame.Y);
}

// Whether the form waits for the main window's frame to show: a window other than the main one, shown on a
// window system before the main window's frame has settled (no wait offscreen: no frame ever comes there).
bool TCustomForm::AwaitsMainFrame() const
{
    const TCustomForm* main = Application->MainForm;
    return main && main != this && !FModal && !MainFrameSettled && Application->ShowMainForm &&
           QGuiApplication::platformName() != "offscreen";
}

void TCustomForm::VisibleChanged()
{
    if (Visible && AwaitsMainFrame()) {
        AwaitingMainFrame().push_back(this);
        return;
    }
    auto& waiting = AwaitingMainFrame();
    if (const auto at = std::find(waiting.begin(), waiting.end(), this); at != waiting.end()) {
        // Hidden again before it ever showed.
        waiting.erase(at);
        return;
    }
    if (Visible) {
        DoCreate();
        if (!Visible)
            return;
        RaiseEvent(OnShow, this);
        // A handler may hide the form again.
        if (!Visible)
            return;
        WidgetNeeded();
        FWasShown = true;
        SyncTopMost();
        PlaceOnShow();
        FitWorkArea();
        PlaceWidget();
        // After the move: a move of a window that exists on the window system but has no frame yet would put
        // its client area, not its frame, at the place.
        OwnByMainWindow(this);
        QWidget* window = WidgetOf(this);
        // A window the user asked for (a key, a menu, a click) takes the focus, also where the window manager
        // would leave it with the window whose menu opened it; closed, it gives the focus back there.
        const bool asked = TakesFocus && DeliveringUserInput() && !window->testAttribute(Qt::WA_ShowWithoutActivating);
        FOpener = asked ? ActiveForm(this) : nullptr;
        switch (WindowState) {
        case wsMinimized: window->showMinimized(); break;
        case wsMaximized: window->showMaximized(); break;
        default: window->show(); break;
        }
        if (asked && WindowState != wsMinimized)
            QTimer::singleShot(0, window, [window] {
                if (window->isVisible() && !window->isActiveWindow()) {
                    window->raise();
                    window->activateWindow();
                }
            });
        LayOutWindow();
        if (this == Application->MainForm && !MainFrameSettled && QGuiApplication::platformName() != "offscreen")
            WatchMainFrame(this, [](const std::vector<TCustomForm*>& waiting) {
                // A window's OnShow may free or hide one that waits after it.
                for (TCustomForm* form : waiting)
                    if (std::ranges::find(AllForms(), form) != AllForms().end() && form->Visible)
                        RunGuarded(form, [form] { form->VisibleChanged(); });
            });
    } else {
        RaiseEvent(OnHide, this);
        const bool wasActive = Active();
        if (WidgetCreated())
            WidgetOf(this)->hide();
        TCustomForm* opener = std::exchange(FOpener, nullptr);
        if (wasActive && !FModal && opener && std::ranges::find(AllForms(), opener) != AllForms().end() &&
            opener->Showing()) {
            QWidget* back = WidgetOf(opener);
            back->raise();
            back->activateWindow();
        }
        if (FModal && ModalResult == mrNone)
            ModalResult = mrCancel;
    }
}

void TCustomForm::Show()
{
    if (!Visible) {
        Visible = true;
        return;
    }
    // Shown already: bring it to the front.
    QWidget* window = WidgetOf(this);
    window->raise();
    if (TakesFocus)
        window->activateWindow();
}

bool TCustomForm::Active() const
{
    return WidgetCreated() && WindowOf(const_cast<TCustomForm*>(this))->isActiveWindow();
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (!RaiseEvent(OnCloseQuery, this, canClose))
        return false;
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action)
{
    RaiseEvent(OnClose, this, action);
}

void TCustomForm::Close()
{
    if (FModal) {
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application->MainForm == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: WindowState = wsMinimized; break;
    default: Release(); break;
    }
}

void TCustomForm::Release()
{
    Hide();
    QMetaObject::invokeMethod(WidgetContext(this), [this] { delete this; }, Qt::QueuedConnection);
}

bool TCustomForm::CloseModal()
{
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) {
        ModalResult.Store(mrNone);
        return false;
    }
    if (action == caFree)
        Release();
    return true;
}

void TCustomForm::ModalResultChanged()
{
    if (FModalLoop && ModalResult != mrNone)
        FModalLoop->quit();
}

TModalResult TCustomForm::ShowModal()
{
    const TFocusReturn focusReturn;
    ModalResult.Store(mrNone);
    FModal = true;
    TDialogRequest request;
    request.Kind = TDialogKind::ModalForm;
    request.Caption = Caption;
    request.Form = this;
    const bool scripted = Answerer::Scripted();
    if (!scripted) {
        WidgetNeeded();
        WidgetOf(this)->setWindowModality(Qt::ApplicationModal);
    }
    Show();
    if (scripted) {
        // The script answers until the form agrees to close; when it has nothing more to say (or a responder
        // keeps being refused) the form is cancelled.
        for (int round = 1;; ++round) {
            const bool last = (Answerer::PendingAnswers() <= 1 && !Answerer::HasResponder()) || round >= 100;
            const TDialogAnswer answer = Answerer::Ask(request, nullptr);
            if (ModalResult == mrNone)
                ModalResult.Store(answer.Result == mrNone ? mrCancel : answer.Result);
            if (CloseModal() || last)
                break;
        }
    } else {
        Answerer::Ask(request, [this] {
            QEventLoop loop;
            FModalLoop = &loop;
            while (!Application->Terminated) {
                if (ModalResult == mrNone)
                    loop.exec();
                if (ModalResult == mrNone || CloseModal())
                    break;
            }
            FModalLoop = nullptr;
            return TDialogAnswer{ModalResult};
        });
    }
    FModal = false;
    if (ModalResult == mrNone)
        ModalResult.Store(mrCancel);
    Hide();
    if (WidgetCreated())
        WidgetOf(this)->setWindowModality(Qt::NonModal);
    return ModalResult;
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

// ---- TApplication: the stay-on-top windows under a modal dialog -------------------------------------

void TCustomForm::TopMostsChanged()
{
    // Hidden windows are lowered when they show; every one lowered is raised again.
    const bool onTop = !Application->TopMostsNormalized();
    for (TCustomForm* form : AllForms()) {
        if (form->WidgetCreated() && (form->Visible || onTop))
            form->SyncTopMost();
    }
}

void TCustomForm::SyncTopMost()
{
    const bool onTop = FormStyle == fsStayOnTop && !Application->TopMostsNormalized();
    QWidget* window = WidgetOf(this);
    // A stay-on-top window that the program shows by itself (not at the user's key or click) leaves the focus
    // where the user works.
    window->setAttribute(Qt::WA_ShowWithoutActivating,
                         !TakesFocus || (FormStyle == fsStayOnTop && !FModal && !DeliveringUserInput()));
    Qt::WindowFlags flags = window->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Only the hint changes, on the window there is: new flags through the widget would make a new native
    // window, which the window manager places and focuses as a new one.
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
}

void TApplication::NormalizeTopMosts()
{
    if (FTopMostLevel++ == 0)
        TCustomForm::TopMostsChanged();
}

void TApplication::RestoreTopMosts()
{
    if (FTopMostLevel > 0 && --FTopMostLevel == 0)
        TCustomForm::TopMostsChanged();
}

int TitleBarWidth(const String& caption)
{
    // A typical title bar: bold text, a 24-pixel icon, three 28-pixel buttons and padding at both ends.
    EnsureQtApplication();
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(caption)) + 24 + 28 * 3 + 16;
}

int TitleBarWidth(const TCustomForm& form)
{
    return form.BorderStyle == bsNone ? 0 : TitleBarWidth(form.Caption);
}

TCustomForm* GetParentForm(const TControl* control)
{
    for (const TControl* c = control; c; c = c->Parent) {
        if (auto* form = dynamic_cast<const TCustomForm*>(c))
            return const_cast<TCustomForm*>(form);
    }
    return nullptr;
}

bool PlaceIsClear(const TCustomForm& form, const TRect& Bounds)
{
    const TPoint frame = form.FrameExtent();
    const TRect placed(Bounds.Left, Bounds.Top, Bounds.Right + frame.X, Bounds.Bottom + frame.Y);
    bool onScreen = false;
    for (int i = 0; i < Screen->MonitorCount(); ++i)
        onScreen = onScreen || Screen->Monitors(i).WorkAreaRect.Contains(placed);
    if (!onScreen)
        return false;
    TCustomForm* main = Application->MainForm;
    if (!main || main == &form || !main->Visible)
        return true;
    // Over the main window only where its map is: never over its title, menu, bars or status line.
    const TRect mainFrame = main->FrameRect();
    const TRect shared(std::max(placed.Left, mainFrame.Left), std::max(placed.Top, mainFrame.Top),
                       std::min(placed.Right, mainFrame.Right), std::min(placed.Bottom, mainFrame.Bottom));
    return shared.Left >= shared.Right || shared.Top >= shared.Bottom || UnbarredArea(main).Contains(shared);
}

// ---- TScreen -------------------------------------------------------------------------------------

TScreen::TScreen() : TComponent(nullptr) {}

void TScreen::CursorChanged()
{
    EnsureQtApplication();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (Cursor != crDefault)
        QApplication::setOverrideCursor(QCursor(CursorShapeOf(Cursor)));
}

int TScreen::MonitorCount() const
{
    EnsureQtApplication();
    return static_cast<int>(QGuiApplication::screens().size());
}

TMonitor TScreen::Monitors(int index) const
{
    EnsureQtApplication();
    const QList<QScreen*> screens = QGuiApplication::screens();
    TMonitor monitor;
    if (index < 0 || index >= screens.size())
        return monitor;
    QScreen* screen = screens.at(index);
    monitor.MonitorNum = index;
    monitor.Primary = screen == QGuiApplication::primaryScreen();
    monitor.BoundsRect = RectOf(screen->geometry());
    monitor.WorkAreaRect = RectOf(screen->availableGeometry());
    return monitor;
}

TMonitor TScreen::PrimaryMonitor() const
{
    EnsureQtApplication();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto it = std::find(screens.begin(), screens.end(), QGuiApplication::primaryScreen());
    return Monitors(it == screens.end() ? 0 : static_cast<int>(it - screens.begin()));
}

TRect TScreen::WorkAreaRect() const
{
    return PrimaryMonitor().WorkAreaRect;
}

int TScreen::FormCount() const
{
    return static_cast<int>(AllForms().size());
}

TCustomForm* TScreen::Forms(int index) const
{
    return AllForms().at(static_cast<size_t>(index));
}

TCustomForm* TScreen::ActiveForm() const
{
    for (TCustomForm* form : AllForms()) {
        if (form->Active())
            return form;
    }
    return nullptr;
}

namespace {
TScreen TheScreen;
} // namespace

TScreen* Screen = &TheScreen;

TPoint TMouse::GetPos()
{
    EnsureQtApplication();
    const QPoint p = QCursor::pos();
    return TPoint(p.x(), p.y());
}

void TMouse::SetPos(const TPoint& point)
{
    EnsureQtApplication();
    QCursor::setPos(point.X, point.Y);
}

namespace {
TMouse TheMouse;
}
TMouse* Mouse = &TheMouse;

TBitmap* TCustomForm::GetFormImage()
{
    const QImage image = RenderControl(this);
    auto* bitmap = new TBitmap;
    bitmap->SetSize(image.width(), image.height());
    BitmapImage(*bitmap) = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}
