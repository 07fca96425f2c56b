#include "platform/vcl/Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "platform/vcl/Application.h"
#include "platform/vcl/ControlHost.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/KeyDelivery.h"
#include "platform/vcl/KeysQt.h"
#include "platform/vcl/TextContrast.h"

namespace {

int DispatchDepth = 0;

// Counts the handlers running for widget events, so that widgets freed by them are freed later.
class DispatchScope {
public:
    DispatchScope() { ++DispatchDepth; }
    ~DispatchScope() { --DispatchDepth; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// Alt was pressed and no other key since: its release calls the menu bar.
bool AltAlone = false;

} // namespace

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragCopyCursor;
    case crNoDrop: case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

namespace {

// The canvas of a custom control: its back image, and a repaint asked for after drawing outside Paint.
class TControlCanvas : public TQtCanvas {
public:
    explicit TControlCanvas(TCustomControl* control) : FControl(control) {}

    TColor GetPixel(int x, int y) override { Prepare(); return TQtCanvas::GetPixel(x, y); }
    TRect ClipRect() override { Prepare(); return TQtCanvas::ClipRect(); }

    void LineTo(int x, int y) override { Prepare(); TQtCanvas::LineTo(x, y); Drawn(); }
    void Rectangle(int x1, int y1, int x2, int y2) override { Prepare(); TQtCanvas::Rectangle(x1, y1, x2, y2); Drawn(); }
    using TCanvas::Rectangle;
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h) override
    {
        Prepare();
        TQtCanvas::RoundRect(x1, y1, x2, y2, w, h);
        Drawn();
    }
    void FillRect(const TRect& r) override { Prepare(); TQtCanvas::FillRect(r); Drawn(); }
    void FrameRect(const TRect& r) override { Prepare(); TQtCanvas::FrameRect(r); Drawn(); }
    void Ellipse(int x1, int y1, int x2, int y2) override { Prepare(); TQtCanvas::Ellipse(x1, y1, x2, y2); Drawn(); }
    using TCanvas::Ellipse;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override
    {
        Prepare();
        TQtCanvas::Arc(x1, y1, x2, y2, x3, y3, x4, y4);
        Drawn();
    }
    void Polygon(std::span<const TPoint> points) override { Prepare(); TQtCanvas::Polygon(points); Drawn(); }
    void Polyline(std::span<const TPoint> points) override { Prepare(); TQtCanvas::Polyline(points); Drawn(); }
    void PolyBezier(std::span<const TPoint> points) override { Prepare(); TQtCanvas::PolyBezier(points); Drawn(); }
    void TextOut(int x, int y, const String& text) override { Prepare(); TQtCanvas::TextOut(x, y, text); Drawn(); }
    void TextRect(const TRect& r, int x, int y, const String& text) override
    {
        Prepare();
        TQtCanvas::TextRect(r, x, y, text);
        Drawn();
    }
    void SetPixel(int x, int y, TColor color) override { Prepare(); TQtCanvas::SetPixel(x, y, color); Drawn(); }
    void Draw(int x, int y, const TBitmap* bitmap) override { Prepare(); TQtCanvas::Draw(x, y, bitmap); Drawn(); }
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& srcRect) override
    {
        Prepare();
        TQtCanvas::CopyRect(dest, source, srcRect);
        Drawn();
    }

private:
    // The image takes the client size before each drawing.
    void Prepare();
    // Asks for a repaint after drawing outside Paint.
    void Drawn();
    TCustomControl* FControl;
};

} // namespace

// The Qt side of one control.
struct TControlQt : QObject {
    explicit TControlQt(TControl* control) : Control(control) {}
    ~TControlQt() override;

    TControl* Control;
    QPointer<QWidget> Widget;
    QPointer<QWidget> Client;
    std::vector<QPointer<QWidget>> Sources;
    QImage Image;                            // the back image of a custom control
    std::unique_ptr<TControlCanvas> Canvas;  // of a custom control
    bool Painting = false;
    bool ClickPending = false;
    int WheelRemainder = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool MouseEvent(QWidget* source, QMouseEvent* event);
    bool WheelEvent(QWheelEvent* event);
    bool KeyEvent(QKeyEvent* event);
    bool ContextMenuEvent(QContextMenuEvent* event);
    TPoint ClientPoint(QWidget* source, QPointF position) const;

    void ApplyAll();
    void ResizeImage();
    QColor BackgroundColor() const;
    void PaintTo(QWidget* widget);
    void ReleaseWidgets();

    static TControlQt& Of(const TControl* control) { return *control->FQt; }
    static void WidgetNeeded(TControl* control) { control->WidgetNeeded(); }
    static TWinControl* AsWin(TControl* control) { return dynamic_cast<TWinControl*>(control); }
    static void RefreshTexts(TControl* root);
    static void CollectTabStops(TWinControl* parent, std::vector<QWidget*>& stops);
    static void FollowTabOrder(TWinControl* window);
};

namespace {

class TPaintWidget : public QWidget {
public:
    explicit TPaintWidget(TControlQt* peer) : FPeer(peer)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }
    void Detach() { FPeer = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (FPeer)
            FPeer->PaintTo(this);
    }
    void changeEvent(QEvent* event) override
    {
        // A new style: a control in a system colour starts its picture again on the style's colour.
        if (event->type() == QEvent::PaletteChange && FPeer && FPeer->Control->Color < 0) {
            FPeer->Image.fill(palette().color(QPalette::Window));
            update();
        }
        QWidget::changeEvent(event);
    }

private:
    TControlQt* FPeer;
};

} // namespace

// ---- TControlQt ----------------------------------------------------------------------------------

TControlQt::~TControlQt()
{
    ReleaseWidgets();
}

void TControlQt::ReleaseWidgets()
{
    if (auto* paint = dynamic_cast<TPaintWidget*>(Client.data()))
        paint->Detach();
    for (const QPointer<QWidget>& source : Sources) {
        if (source)
            source->removeEventFilter(this);
    }
    Sources.clear();
    if (Widget) {
        Widget->removeEventFilter(this);
        if (Client)
            Client->removeEventFilter(this);
        // A standard control's own parts are gone by now: no signal of its widgets (hiding moves the focus
        // and so the current cell of a list) may reach the handlers connected through WidgetContext.
        for (QObject* part : Widget->findChildren<QObject*>())
            QObject::disconnect(part, nullptr, this, nullptr);
        QObject::disconnect(Widget, nullptr, this, nullptr);
        Widget->hide();
        // A handler may free its own control while Qt still delivers the event to the widget.
        if (DispatchingEvent())
            Widget->deleteLater();
        else
            delete Widget.data();
    }
}

void TControlQt::ApplyAll()
{
    Control->PlaceWidget();
    Control->EnabledChanged();
    Control->ColorChanged();
    if (Control->FFontSet)
        Control->FontChanged();
    Control->HintChanged();
    Control->CursorChanged();
}

QColor TControlQt::BackgroundColor() const
{
    // System colours follow the style, so that a dark style gives dark forms, also before the widget exists.
    if (Control->Color < 0)
        return (Widget ? Widget->palette() : QApplication::palette()).color(QPalette::Window);
    return ToQColor(Control->Color);
}

void TControlQt::ResizeImage()
{
    const TRect client = Control->ClientRect();
    const QSize size(std::max(client.Width(), 0), std::max(client.Height(), 0));
    if (Image.size() == size)
        return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(BackgroundColor());
    // A control shrunk to nothing (on a page not shown yet) has no image to keep the old one in.
    if (!Image.isNull() && !grown.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, Image);
    }
    Image = std::move(grown);
}

void TControlQt::PaintTo(QWidget* widget)
{
    auto* control = static_cast<TCustomControl*>(Control);
    ResizeImage();
    Painting = true;
    {
        DispatchScope scope;
        RunGuarded(control, [&] { control->Paint(); });
    }
    Painting = false;
    QPainter painter(widget);
    painter.drawImage(0, 0, Image);
}

TPoint TControlQt::ClientPoint(QWidget* source, QPointF position) const
{
    QPoint p = position.toPoint();
    // A source beside the client part (a page control's tabs) is mapped through the screen: mapTo takes only
    // a widget inside the one mapped to.
    if (Client && source != Client)
        p = Client->isAncestorOf(source) ? source->mapTo(Client.data(), p)
                                         : Client->mapFromGlobal(source->mapToGlobal(p));
    return {p.x(), p.y()};
}

namespace {

// The hint of the control under the mouse, for the application: its own, else its nearest parent's; the long
// part of a "short|long" hint.
void ShowHintOf(const TControl* control)
{
    while (control && String(control->Hint).empty())
        control = control->Parent;
    const String hint = control ? String(control->Hint) : String();
    const size_t bar = hint.find('|');
    Application->Hint = bar == String::npos ? hint : hint.substr(bar + 1);
}

} // namespace

bool TControlQt::eventFilter(QObject* watched, QEvent* event)
{
    auto* source = qobject_cast<QWidget*>(watched);
    if (!source)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        ShowHintOf(Control);
        return false;
    case QEvent::Leave:
        // Out of the window: no control is under the mouse.
        if (source->isWindow())
            Application->Hint = "";
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        auto* focus = static_cast<QFocusEvent*>(event);
        TWinControl* win = AsWin(Control);
        if (!win || focus->reason() == Qt::ActiveWindowFocusReason || focus->reason() == Qt::PopupFocusReason)
            return false;
        DispatchScope scope;
        RaiseEvent(event->type() == QEvent::FocusIn ? win->OnEnter : win->OnExit, win);
        return false;
    }
    default:
        break;
    }
    // A control that cannot be used (it or a parent disabled) takes no mouse: Qt hands a disabled widget's
    // events to the filters all the same, then on to its parents.
    if (!source->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (source == Widget && Widget != Client)
            return false; // the frame around a client part (a form's menu bar)
        if (event->type() == QEvent::MouseMove)
            ShowHintOf(Control); // back from a child onto its parent, which saw no Enter
        return MouseEvent(source, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return WheelEvent(static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KeyEvent(static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
        return ContextMenuEvent(static_cast<QContextMenuEvent*>(event));
    default:
        return false;
    }
}

bool TControlQt::MouseEvent(QWidget* source, QMouseEvent* event)
{
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    const TPoint p = ClientPoint(source, event->position());
    TMouseButton button = mbLeft;
    if (event->type() != QEvent::MouseMove && !MouseButtonOf(event->button(), button))
        return false;
    DispatchScope scope;
    // The control may be freed by its handlers: keep only what lives on. A handler that fails ends the event.
    QPointer<TControlQt> self(this);
    TControl* control = Control;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        ClickPending = button == mbLeft;
        RunGuarded(control, [&] { control->MouseDown(button, shift, p.X, p.Y); });
        break;
    case QEvent::MouseButtonDblClick:
        ClickPending = false;
        if (button == mbLeft && (!RunGuarded(control, [&] { control->DblClick(); }) || !self))
            return true;
        RunGuarded(control, [&] { control->MouseDown(button, shift << ssDouble, p.X, p.Y); });
        break;
    case QEvent::MouseButtonRelease: {
        const bool click = ClickPending && button == mbLeft && control->ClickOnMouseUp &&
                           control->ClientRect().Contains(p);
        if (button == mbLeft)
            ClickPending = false;
        if (RunGuarded(control, [&] { control->MouseUp(button, shift, p.X, p.Y); }) && click && self)
            RunGuarded(control, [&] { control->Click(); });
        break;
    }
    default:
        RunGuarded(control, [&] { control->MouseMove(shift, p.X, p.Y); });
        break;
    }
    return false;
}

bool TControlQt::WheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return false; // horizontal wheel
    WheelRemainder += delta;
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons());
    const QPoint global = event->globalPosition().toPoint();
    bool handled = false;
    DispatchScope scope;
    while (std::abs(WheelRemainder) >= 120) {
        const int step = WheelRemainder > 0 ? 120 : -120;
        WheelRemainder -= step;
        bool stepHandled = false;
        for (TControl* c = Control; c && !stepHandled; c = c->Parent) {
            // A handler that fails has taken the step.
            if (!RunGuarded(c, [&] { stepHandled = c->DoMouseWheel(shift, step, TPoint(global.x(), global.y())); }))
                stepHandled = true;
        }
        handled = handled || stepHandled;
    }
    return handled;
}

bool TControlQt::KeyEvent(QKeyEvent* event)
{
    // Seen by the control it was sent to; its way up through the parent widgets is not a new key.
    // A graphic control (a tool button Qt gave the focus) leaves the key to its windowed parent.
    TWinControl* win = AsWin(Control);
    if (!win || !KeyFirstSeen(event))
        return false;
    WORD key = VirtualKeyOf(*event);
    const TShiftState shift = ShiftStateOf(event->modifiers(), QApplication::mouseButtons());
    TControlHost& host = ControlHost();
    TWinControl* form = host.FormOf(win);
    TWinControl* preview = form && form != win && host.PreviewsKeys(form) ? form : nullptr;
    DispatchScope scope;
    QPointer<TControlQt> self(this);
    // A handler that fails or frees the control ends the key, as one that sets it to 0 does.
    auto failedOrFreed = [&](TWinControl* target, auto&& handler) { return !RunGuarded(target, handler) || !self; };
    if (event->type() == QEvent::KeyRelease) {
        if (key == 0)
            return false;
        const bool altAlone = key == VK_MENU && AltAlone && !event->isAutoRepeat();
        if (preview && (failedOrFreed(preview, [&] { preview->KeyUp(key, shift); }) || key == 0))
            return true;
        if (failedOrFreed(win, [&] { win->KeyUp(key, shift); }) || key == 0)
            return true;
        // Not when the Alt went with a key that opened a menu (a menu bar's access key never reaches here).
        return altAlone && !QApplication::activePopupWidget() && host.MenuBarKey(form, key, shift);
    }
    AltAlone = key == VK_MENU;
    // Qt moves the focus on after the filters: its chain is put in the class library's order first.
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && form)
        FollowTabOrder(form);
    if (key != 0) {
        // Menu shortcuts come first: the pop-up menus of the control and its parents, then the form's menu,
        // then the main form's, so that its commands work from every window of the program but a modal one.
        if (const TShortCut shortCut = ShortCutOf(key, shift); shortCut && host.MenuShortCut(win, shortCut))
            return true;
        if (preview && (failedOrFreed(preview, [&] { preview->KeyDown(key, shift); }) || key == 0))
            return true;
        if (failedOrFreed(win, [&] { win->KeyDown(key, shift); }) || key == 0)
            return true;
        // Ctrl+Tab and its kin go to the innermost page control around the control.
        if (host.PageKey(win, key, shift))
            return true;
        // Alt calls the menu bar when it is released alone.
        if (key != VK_MENU && host.MenuBarKey(form, key, shift))
            return true;
    }
    wchar_t ch = 0;
    if (!KeyCharOf(*event, ch))
        return false;
    if (preview && (failedOrFreed(preview, [&] { preview->KeyPress(ch); }) || ch == 0))
        return true;
    return failedOrFreed(win, [&] { win->KeyPress(ch); }) || ch == 0;
}

bool TControlQt::ContextMenuEvent(QContextMenuEvent* event)
{
    DispatchScope scope;
    const QPoint global = event->globalPos();
    return ControlHost().PopupMenuAt(Control, global.x(), global.y());
}

void TControlCanvas::Prepare()
{
    TControlQt::Of(FControl).ResizeImage();
}

void TControlCanvas::Drawn()
{
    TControlQt& peer = TControlQt::Of(FControl);
    if (!peer.Painting && peer.Client)
        peer.Client->update();
}

// ---- Layer functions -----------------------------------------------------------------------------

bool DispatchingEvent()
{
    return DispatchDepth > 0;
}

QWidget* WidgetOf(TControl* control)
{
    TControlQt& peer = TControlQt::Of(control);
    if (!peer.Widget)
        TControlQt::WidgetNeeded(control);
    return peer.Widget;
}

QWidget* ClientWidgetOf(TControl* control)
{
    WidgetOf(control);
    return TControlQt::Of(control).Client;
}

void SetWidget(TControl* control, QWidget* widget, QWidget* client)
{
    TControlQt& peer = TControlQt::Of(control);
    peer.ReleaseWidgets();
    peer.Widget = widget;
    peer.Client = client ? client : widget;
    widget->installEventFilter(&peer);
    if (peer.Client != widget)
        peer.Client->installEventFilter(&peer);
    // Mouse events belong to the control under the mouse, never to its parents as well.
    peer.Client->setAttribute(Qt::WA_NoMousePropagation);
    peer.Client->setMouseTracking(true);
    peer.ApplyAll();
}

void AddEventSource(TControl* control, QWidget* source)
{
    TControlQt& peer = TControlQt::Of(control);
    source->installEventFilter(&peer);
    source->setAttribute(Qt::WA_NoMousePropagation);
    source->setMouseTracking(true);
    peer.Sources.emplace_back(source);
}

QObject* WidgetContext(TControl* control)
{
    return &TControlQt::Of(control);
}

QWidget* NewPaintWidget(TCustomControl* control)
{
    return new TPaintWidget(&TControlQt::Of(control));
}

QImage& BackImage(TCustomControl* control)
{
    TControlQt& peer = TControlQt::Of(control);
    peer.ResizeImage();
    return peer.Image;
}

QImage RenderControl(TControl* control)
{
    QWidget* widget = WidgetOf(control);
    return widget->grab().toImage();
}

// ---- TControl ------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), Font(&FFont), FQt(std::make_unique<TControlQt>(this))
{
    FFont.OnChange = [this](TObject*) {
        FFontSet = true;
        FontChanged();
    };
}

TControl::~TControl()
{
    if (FLinkedParent) {
        auto& siblings = FLinkedParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (Align != alNone && Visible)
            FLinkedParent->Realign();
    }
}

void TControl::CreateWidget()
{
    SetWidget(this, new QWidget);
}

bool TControl::WidgetCreated() const
{
    return FQt->Widget != nullptr;
}

void TControl::WidgetNeeded()
{
    if (FQt->Widget)
        return;
    EnsureQtApplication();
    CreateWidget();
}

void TControl::PlaceWidget()
{
    QWidget* widget = FQt->Widget;
    if (!widget)
        return;
    if (FLinkedParent) {
        QWidget* parentClient = ClientWidgetOf(FLinkedParent);
        if (widget->parentWidget() != parentClient)
            widget->setParent(parentClient);
        widget->setVisible(Visible);
    } else if (widget->parentWidget()) {
        widget->hide();
        widget->setParent(nullptr);
    }
    widget->setGeometry(Left, Top, std::max(Width.Get(), 0), std::max(Height.Get(), 0));
}

void TControl::ParentChanged()
{
    TWinControl* parent = Parent;
    if (FLinkedParent == parent)
        return;
    if (FLinkedParent) {
        auto& siblings = FLinkedParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (Align != alNone)
            FLinkedParent->Realign();
    }
    FLinkedParent = parent;
    if (parent)
        parent->FControls.push_back(this);
    if (parent)
        WidgetNeeded();
    PlaceWidget();
    HintChanged();
    if (parent && Align != alNone)
        parent->AlignControls(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const bool moved = ALeft != Left || ATop != Top;
    const bool sized = AWidth != Width || AHeight != Height;
    if (!moved && !sized)
        return;
    Left.Store(ALeft);
    Top.Store(ATop);
    Width.Store(AWidth);
    Height.Store(AHeight);
    BoundsChanged(sized);
}

void TControl::ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    Left.Store(ALeft);
    Top.Store(ATop);
    Width.Store(AWidth);
    Height.Store(AHeight);
    if (AWidth == FLastWidth && AHeight == FLastHeight)
        return;
    FLastWidth = AWidth;
    FLastHeight = AHeight;
    if (FQt->Canvas)
        FQt->ResizeImage();
    if (auto* win = TControlQt::AsWin(this))
        win->Realign();
    // As a size message would: a handler that fails shows its message, the caller goes on.
    RunGuarded(this, [this] { Resize(); });
}

void TControl::BoundsChanged(bool sizeMayChange)
{
    PlaceWidget();
    if (sizeMayChange)
        ApplyBounds(Left, Top, Width, Height);
    RequestParentAlign();
}

void TControl::RequestParentAlign()
{
    if (FLinkedParent && Align != alNone && !FLinkedParent->FAligning)
        FLinkedParent->AlignControls(this);
}

TRect TControl::ClientRect() const
{
    return {0, 0, std::max(Width.Get(), 0), std::max(Height.Get(), 0)};
}

void TControl::SetClientSize(int AWidth, int AHeight)
{
    const TRect client = ClientRect();
    SetBounds(Left, Top, Width + AWidth - client.Width(), Height + AHeight - client.Height());
}

void TControl::Invalidate()
{
    if (FQt->Client)
        FQt->Client->update();
}

void TControl::Repaint()
{
    if (FQt->Client)
        FQt->Client->repaint();
}

void TControl::Update()
{
    Repaint();
}

void TControl::BringToFront()
{
    if (FQt->Widget)
        FQt->Widget->raise();
}

void TControl::SendToBack()
{
    if (FQt->Widget)
        FQt->Widget->lower();
}

bool TControl::Showing() const
{
    return FQt->Widget && FQt->Widget->isVisible();
}

TPoint TControl::ClientToScreen(TPoint point) const
{
    if (FQt->Client) {
        const QPoint p = FQt->Client->mapToGlobal(QPoint(point.X, point.Y));
        return {p.x(), p.y()};
    }
    TPoint p(point.X + Left, point.Y + Top);
    return FLinkedParent ? FLinkedParent->ClientToScreen(p) : p;
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    const TPoint origin = ClientToScreen(TPoint(0, 0));
    return {point.X - origin.X, point.Y - origin.Y};
}

void TControl::Click()
{
    RaiseEvent(OnClick, this);
}

void TControl::DblClick()
{
    RaiseEvent(OnDblClick, this);
}

void TControl::Resize()
{
    RaiseEvent(OnResize, this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    RaiseEvent(OnMouseDown, this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    RaiseEvent(OnMouseMove, this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    RaiseEvent(OnMouseUp, this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool handled = false;
    RaiseEvent(OnMouseWheel, this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::VisibleChanged()
{
    if (FQt->Widget && FLinkedParent)
        FQt->Widget->setVisible(Visible);
    RequestParentAlign();
}

void TControl::EnabledChanged()
{
    if (FQt->Widget)
        FQt->Widget->setEnabled(Enabled);
}

namespace {

// A text colour of the control's own is its text where it can be used; where it cannot (it or a parent
// disabled) the text looks closed as the style's own texts do, not as an open command.
void SetTextColor(QPalette& palette, QPalette::ColorRole role, TColor text, TColor background)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, ToQColor(text));
    const TColor closed = FromQRgb(QApplication::palette().color(QPalette::Disabled, role).rgb());
    palette.setColor(QPalette::Disabled, role, ToQColor(ClosedTextColor(text, background, closed)));
}

} // namespace

void TControl::ColorChanged()
{
    QWidget* client = FQt->Client;
    if (!client)
        return;
    if (Color < 0 || Color == clDefault || Color == clNone) {
        client->setPalette(QPalette());
        client->setAutoFillBackground(false);
    } else {
        QPalette palette = client->palette();
        palette.setColor(QPalette::Window, ToQColor(Color));
        palette.setColor(QPalette::Base, ToQColor(Color));
        // A push or tool button's colour of its own is the colour of its face.
        if (qobject_cast<QPushButton*>(client) || qobject_cast<QToolButton*>(client))
            palette.setColor(QPalette::Button, ToQColor(Color));
        // The style's text colour is made for the style's fills: on a fill of the control's own it may not read.
        if (FFont.Color < 0) {
            const TColor text = FromQRgb(QApplication::palette().color(QPalette::WindowText).rgb());
            // Buttons keep the style's: their text is on their own face.
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
                SetTextColor(palette, role, ReadableTextColor(text, Color), Color);
        }
        client->setPalette(palette);
        client->setAutoFillBackground(!FQt->Canvas);
    }
    client->update();
    TControlQt::RefreshTexts(this);
}

void TControlQt::RefreshTexts(TControl* root)
{
    if (root->FFontSet)
        root->FontChanged();
    if (auto* win = AsWin(root)) {
        for (TControl* child : win->FControls)
            RefreshTexts(child);
    }
}

// The controls that take the focus from the Tab key, in the class library's order: the controls of each parent
// in the order they were placed in it, the controls inside a control before the next one beside it.
void TControlQt::CollectTabStops(TWinControl* parent, std::vector<QWidget*>& stops)
{
    for (TControl* child : parent->FControls) {
        if (!child->WidgetCreated())
            continue;
        const TControlQt& qt = Of(child);
        if (qt.Widget->focusPolicy() & Qt::TabFocus) {
            stops.push_back(qt.Widget);
        } else {
            // Parts of the control's own that take the focus (a page control's tabs), before its children.
            for (QWidget* part : qt.Widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (part != qt.Client && (part->focusPolicy() & Qt::TabFocus))
                    stops.push_back(part);
        }
        if (auto* win = AsWin(child))
            CollectTabStops(win, stops);
    }
}

// Puts Qt's focus chain of the window in the class library's order: Qt's follows the order the widgets were made
// in, which jumps between the panes of a window whose parts are made at different times.
void TControlQt::FollowTabOrder(TWinControl* window)
{
    std::vector<QWidget*> stops;
    CollectTabStops(window, stops);
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (stops[i - 1]->window() == stops[i]->window())
            QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void RefreshTextColors(TControl* root)
{
    TControlQt::RefreshTexts(root);
}

void TControl::FontChanged()
{
    QWidget* widget = FQt->Widget;
    if (!widget)
        return;
    widget->setFont(ToQFont(FFont));
    // A colour of the font's own (not a system colour) is the colour of the control's text where it reads on
    // what is behind the text; else black or white, whichever reads.
    if (FFont.Color < 0)
        return;
    const TColor background = FromQRgb(TextBackgroundOf(widget).rgb());
    const TColor text = ReadableTextColor(FFont.Color, background);
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        SetTextColor(palette, role, text, background);
    widget->setPalette(palette);
}

void TControl::HintChanged()
{
    if (!FQt->Widget)
        return;
    bool show = false;
    for (const TControl* c = this; c && !show; c = c->Parent)
        show = c->ShowHint;
    // A hint "short|long" shows its short part as the tool tip, as in the class library.
    const String hint = Hint;
    FQt->Widget->setToolTip(show ? QString::fromStdString(hint.substr(0, hint.find('|'))) : QString());
    if (auto* win = TControlQt::AsWin(this)) {
        for (TControl* child : win->FControls)
            child->HintChanged();
    }
}

void TControl::CursorChanged()
{
    if (!FQt->Client)
        return;
    if (Cursor == crDefault)
        FQt->Client->unsetCursor();
    else
        FQt->Client->setCursor(CursorShapeOf(Cursor));
}

// ---- TWinControl ---------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    FAligning = true; // no layout while the children go
    while (!FControls.empty())
        delete FControls.back();
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c; c = c->Parent) {
        if (c == this)
            return true;
    }
    return false;
}

void TWinControl::SetFocus()
{
    QWidget* client = ClientWidgetOf(this);
    client->activateWindow();
    client->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    return FQt->Client && FQt->Client->hasFocus();
}

bool TWinControl::CanFocus() const
{
    for (const TControl* c = this; c; c = c->Parent) {
        if (!c->Visible || !c->Enabled)
            return false;
    }
    return true;
}

void TWinControl::AlignControls(TControl* changed)
{
    if (FAligning)
        return;
    FAligning = true;
    TRect area = ClientRect();
    AdjustClientRect(area);
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> aligned;
        for (TControl* c : FControls) {
            if (c->Align == align && c->Visible)
                aligned.push_back(c);
        }
        // In the order they stand on the side they stick to.
        auto key = [align](const TControl* c) {
            switch (align) {
            case alTop: return c->Top.Get();
            case alBottom: return -(c->Top + c->Height);
            case alLeft: return c->Left.Get();
            case alRight: return -(c->Left + c->Width);
            default: return 0;
            }
        };
        std::stable_sort(aligned.begin(), aligned.end(), [&](const TControl* a, const TControl* b) {
            return key(a) < key(b) || (key(a) == key(b) && a == changed && b != changed);
        });
        for (TControl* c : aligned) {
            const int w = std::max(area.Width(), 0);
            const int h = std::max(area.Height(), 0);
            switch (align) {
            case alTop:
                c->SetBounds(area.Left, area.Top, w, c->Height);
                area.Top += c->Height;
                break;
            case alBottom:
                c->SetBounds(area.Left, area.Bottom - c->Height, w, c->Height);
                area.Bottom -= c->Height;
                break;
            case alLeft:
                c->SetBounds(area.Left, area.Top, c->Width, h);
                area.Left += c->Width;
                break;
            case alRight:
                c->SetBounds(area.Right - c->Width, area.Top, c->Width, h);
                area.Right -= c->Width;
                break;
            default:
                c->SetBounds(area.Left, area.Top, w, h);
                break;
            }
        }
    }
    FAligning = false;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    RaiseEvent(OnKeyDown, this, Key, Shift);
}

void TWinControl::KeyPress(wchar_t& Key)
{
    RaiseEvent(OnKeyPress, this, Key);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    RaiseEvent(OnKeyUp, this, Key, Shift);
}

// ---- TCustomControl -------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), Canvas(MakeCanvas())
{
}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::MakeCanvas()
{
    TControlQt& peer = TControlQt::Of(this);
    peer.Canvas = std::make_unique<TControlCanvas>(this);
    peer.Canvas->AttachImage(&peer.Image);
    return peer.Canvas.get();
}

void TCustomControl::CreateWidget()
{
    SetWidget(this, NewPaintWidget(this));
}

void TCustomControl::Paint() {}
