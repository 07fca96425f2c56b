#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/HandlerGuard.h"

struct TTrayIcon::TTrayIconQt {
    QSystemTrayIcon Icon;
};

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner)
{
    EnsureQtApplication();
    FQt = std::make_unique<TTrayIconQt>();
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    FQt->Icon.setIcon(icon);
    QObject::connect(&FQt->Icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            RaiseEvent(OnClick, this);
        else if (reason == QSystemTrayIcon::DoubleClick)
            RaiseEvent(OnDblClick, this);
    });
}

TTrayIcon::~TTrayIcon() = default;

bool TTrayIcon::Available()
{
    EnsureQtApplication();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayIcon::Push()
{
    FQt->Icon.setToolTip(QString::fromStdString(Hint));
    FQt->Icon.setVisible(Visible && Available());
}

void TTrayIcon::ShowBalloonHint()
{
    if (FQt->Icon.isVisible())
        FQt->Icon.showMessage(QString::fromStdString(BalloonTitle), QString::fromStdString(BalloonHint),
                              QSystemTrayIcon::Information, BalloonTimeout);
}
