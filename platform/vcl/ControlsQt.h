#pragma once
// Private to the platform layer: the Qt side of controls.
//
// A standard control creates its widget in its CreateWidget override:
//     void TEdit::CreateWidget()
//     {
//         auto* edit = new QLineEdit;
//         SetWidget(this, edit);
//         QObject::connect(edit, &QLineEdit::textEdited, WidgetContext(this), [this](const QString& t) {...});
//     }
// SetWidget pushes every property the facade holds (bounds, parent, visibility, colour, font...) to the new
// widget and routes its mouse, wheel, key and focus events to the control's virtual handlers. Connect widget
// signals with WidgetContext as the context object, so that they end with the facade.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/vcl/UITypes.h"

class TControl;
class TCustomControl;

// The widget of a control, created when needed.
QWidget* WidgetOf(TControl* control);
// Where the control's children sit and its painting and mouse events happen: the widget itself, or the
// client part given to SetWidget (a form's client area below its menu bar).
QWidget* ClientWidgetOf(TControl* control);
// Gives the control its widget (which it owns from now on); `client` defaults to the widget.
void SetWidget(TControl* control, QWidget* widget, QWidget* client = nullptr);
// Routes the mouse, wheel and key events of a part of a compound widget (the line edit of a combo box) to
// the control, in the control's client coordinates.
void AddEventSource(TControl* control, QWidget* source);
// A context for signal connections that ends with the facade.
QObject* WidgetContext(TControl* control);
// A widget that paints a TCustomControl: Paint on Canvas, then the back image to the screen.
QWidget* NewPaintWidget(TCustomControl* control);
// The image behind a TCustomControl's Canvas, of the client size.
QImage& BackImage(TCustomControl* control);
// The control's widget drawn into an image (hidden widgets too), for tests.
QImage RenderControl(TControl* control);
// The Qt cursor of a class-library cursor; crDefault gives the arrow.
Qt::CursorShape CursorShapeOf(TCursor cursor);
// True while the layer runs a handler for a widget event; widgets freed then are freed later.
bool DispatchingEvent();
// The colour behind a widget's text: a button's face, an edit's field, else the nearest filled parent's.
QColor TextBackgroundOf(QWidget* widget);
// Sets the text colours of the control and the controls inside it again, for a new style or fill behind them.
void RefreshTextColors(TControl* root);
