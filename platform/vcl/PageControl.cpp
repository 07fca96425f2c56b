#include <QApplication>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/HandlerGuard.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/TextQt.h"

namespace {

// The tab bar on top, the pages' client part below it. Placed by hand, as the form window places its menu
// bar: a box layout here kept the client part over the whole frame and left the bar no height.
class TPageFrame : public QWidget {
public:
    TPageFrame() : Bar(new QTabBar(this)), Client(new QWidget(this)) { Bar->setExpanding(false); }

    void LayOut()
    {
        const int bar = Bar->sizeHint().height();
        Bar->setGeometry(0, 0, width(), bar);
        Client->setGeometry(0, bar, width(), std::max(height() - bar, 0));
    }

    QTabBar* const Bar;
    QWidget* const Client;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        LayOut();
    }
};

TPageFrame* Frame(TControl* control)
{
    return static_cast<TPageFrame*>(WidgetOf(control));
}

QTabBar* TabBar(TControl* control)
{
    return Frame(control)->Bar;
}

} // namespace

// ---- TTabSheet -----------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    Align = alClient;
    Visible = false;
}

TTabSheet::~TTabSheet()
{
    if (FLinkedPageControl)
        FLinkedPageControl->RemovePage(this);
}

void TTabSheet::VisibleChanged()
{
    TWinControl::VisibleChanged();
    RaiseEvent(Visible ? OnShow : OnHide, this);
}

void TTabSheet::PageControlChanged()
{
    if (FLinkedPageControl)
        FLinkedPageControl->RemovePage(this);
    FLinkedPageControl = PageControl;
    Parent = PageControl.Get();
    if (FLinkedPageControl)
        FLinkedPageControl->InsertPage(this);
}

void TTabSheet::PushTab()
{
    if (FLinkedPageControl)
        FLinkedPageControl->PushTabs();
}

int TTabSheet::GetPageIndex() const
{
    return FLinkedPageControl ? FLinkedPageControl->IndexOfPage(this) : -1;
}

void TTabSheet::SetPageIndex(int index)
{
    if (FLinkedPageControl)
        FLinkedPageControl->MovePage(this, index);
}

// ---- TPageControl --------------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner)
{
    Width = 289;
    Height = 193;
}

TPageControl::~TPageControl()
{
    for (TTabSheet* page : FPages)
        page->FLinkedPageControl = nullptr;
}

void TPageControl::CreateWidget()
{
    auto* frame = new TPageFrame;
    SetWidget(this, frame, frame->Client);
    // The tabs take the focus from the keyboard: their keys (Tab, Ctrl+Tab) are the page control's.
    AddEventSource(this, frame->Bar);
    // Pushes block the bar's signals, so a change of the current tab is the user's.
    QObject::connect(frame->Bar, &QTabBar::currentChanged, WidgetContext(this), [this](int index) { UserChoseTab(index); });
    PushTabs();
}

int TPageControl::TabBarHeight() const
{
    if (!WidgetCreated())
        return 0;
    return TabBar(const_cast<TPageControl*>(this))->sizeHint().height();
}

TRect TPageControl::ClientRect() const
{
    const TRect all = TWinControl::ClientRect();
    return {0, 0, all.Width(), std::max(0, all.Height() - TabBarHeight())};
}

int TPageControl::IndexOfPage(const TTabSheet* page) const
{
    auto it = std::find(FPages.begin(), FPages.end(), page);
    return it == FPages.end() ? -1 : static_cast<int>(it - FPages.begin());
}

void TPageControl::InsertPage(TTabSheet* page)
{
    FPages.push_back(page);
    PushTabs();
    if (!ActivePage)
        ActivePage = page;
    else
        ShowActivePage();
}

void TPageControl::RemovePage(TTabSheet* page)
{
    const int index = IndexOfPage(page);
    if (index < 0)
        return;
    FPages.erase(FPages.begin() + index);
    page->FLinkedPageControl = nullptr;
    if (ActivePage == page)
        ActivePage = FPages.empty() ? nullptr : FPages[static_cast<size_t>(std::min(index, PageCount() - 1))];
    PushTabs();
}

void TPageControl::MovePage(TTabSheet* page, int index)
{
    const int from = IndexOfPage(page);
    index = std::clamp(index, 0, PageCount() - 1);
    if (from < 0 || from == index)
        return;
    FPages.erase(FPages.begin() + from);
    FPages.insert(FPages.begin() + index, page);
    PushTabs();
}

void TPageControl::PushTabs()
{
    if (!WidgetCreated())
        return;
    QTabBar* bar = TabBar(this);
    const QSignalBlocker blocker(bar);
    while (bar->count() > PageCount())
        bar->removeTab(bar->count() - 1);
    while (bar->count() < PageCount())
        bar->addTab(QString());
    for (int i = 0; i < PageCount(); ++i) {
        bar->setTabText(i, ToQString(Pages(i)->Caption));
        bar->setTabVisible(i, Pages(i)->TabVisible);
    }
    bar->setCurrentIndex(ActivePageIndex);
    // The first tab gives the bar its height, and the pages lose that much.
    Frame(this)->LayOut();
    Realign();
}

void TPageControl::ShowActivePage()
{
    if (ActivePage && IndexOfPage(ActivePage) < 0)
        ActivePage.Store(nullptr);
    // The new page shows before the old one hides, as in the class library.
    if (ActivePage)
        ActivePage.Get()->Visible = true;
    for (TTabSheet* page : FPages)
        if (page != ActivePage)
            page->Visible = false;
    if (WidgetCreated()) {
        const QSignalBlocker blocker(TabBar(this));
        TabBar(this)->setCurrentIndex(ActivePageIndex);
    }
}

void TPageControl::UserChoseTab(int index)
{
    bool allow = true;
    RaiseEvent(OnChanging, this, allow);
    if (!allow || index < 0 || index >= PageCount()) {
        const QSignalBlocker blocker(TabBar(this));
        TabBar(this)->setCurrentIndex(ActivePageIndex);
        return;
    }
    ActivePage = Pages(index);
    RaiseEvent(OnChange, this);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    int start = IndexOfPage(current);
    if (start < 0)
        start = goForward ? count - 1 : 0;
    for (int step = 1; step <= count; ++step) {
        const int i = ((start + (goForward ? step : -step)) % count + count) % count;
        if (!checkTabVisible || Pages(i)->TabVisible)
            return Pages(i);
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    if (TTabSheet* page = FindNextPage(ActivePage, goForward, checkTabVisible))
        ActivePage = page;
}

bool TPageControl::UserPageKey(WORD key, TShiftState shift)
{
    if (!shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return false;
    bool goForward = true;
    if (key == VK_TAB)
        goForward = !shift.Contains(ssShift);
    else if (key == VK_NEXT || key == VK_PRIOR)
        goForward = key == VK_NEXT;
    else
        return false;
    TTabSheet* left = ActivePage;
    TTabSheet* page = FindNextPage(left, goForward, true);
    if (!page || page == left || !WidgetCreated())
        return true;
    QWidget* focus = QApplication::focusWidget();
    const bool focusOnPage = focus && left && left->WidgetCreated() && WidgetOf(left)->isAncestorOf(focus);
    UserChoseTab(IndexOfPage(page));
    // A control of a hidden page keeps no focus: the tabs take it, where the arrows and Tab go on.
    if (focusOnPage && ActivePage != left)
        TabBar(this)->setFocus(Qt::TabFocusReason);
    return true;
}
