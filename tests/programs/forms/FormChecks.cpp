/*
 * Implements the form checks declared in the header: each check walks the controls a form is
 * showing and turns what it measures into one finding text per problem. The helpers name a control
 * for a finding, walk the shown control tree parents first, and compare rectangles. CheckEveryForm
 * shows each form, lets pending messages run, applies every row of FormChecks and reports each
 * finding as a test failure, then saves a picture. It repeats this for every other visible tab
 * page and, for large sizeable forms, at the small window size, putting the form back afterwards.
 * CheckTextsInEveryStyle runs only the readability check, once for each style.
 */
#include "tests/programs/forms/FormChecks.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <filesystem>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlPlacement.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ShownTexts.h"
#include "platform/vcl/TextContrast.h"
#include "platform/vcl/TextsOnBackgrounds.h"
#include "platform/vcl/Themes.h"

namespace form_checks {

namespace {

// A control for a finding: its Name, else its class and bounds.
std::string NameOf(const TControl* control)
{
    if (!control->Name.empty())
        return control->Name;
    // typeid of the dereferenced control gives its dynamic class; __cxa_demangle returns a
    // malloc'd buffer, so std::free releases it, and a nonzero status means demangling failed and
    // "control" is used instead.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> type(abi::__cxa_demangle(typeid(*control).name(), nullptr, nullptr, &status),
                                                std::free);
    const TRect r = control->BoundsRect;
    // For example, an unnamed button yields "TButton (8, 16, 75 x 25)" when demangling succeeds.
    return std::string(status == 0 ? type.get() : "control") + " (" + std::to_string(r.Left) + ", " +
           std::to_string(r.Top) + ", " + std::to_string(r.Width()) + " x " + std::to_string(r.Height()) + ")";
}

std::string FormName(TCustomForm* form)
{
    return !form->Name.empty() ? String(form->Name) : String(form->Caption);
}

// Every control of the form on screen, parents before their children.
void Walk(TWinControl* parent, const std::function<void(TControl*)>& visit)
{
    // Depth-first and parents first, and the parent passed in is never visited itself; a control
    // that is not showing is skipped together with its whole subtree.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Showing())
            continue;
        visit(control);
        if (auto* child = dynamic_cast<TWinControl*>(control))
            Walk(child, visit);
    }
}

bool Overlap(const TRect& a, const TRect& b)
{
    // Strict comparisons treat rectangles as half-open, so two that only touch, with a.Right ==
    // b.Left == 100, do not overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// A control's bounds, widened on both sides by the room a label keeps from its neighbours (a caption that
// touches its edit reads as one). A labelled edit's own label keeps the spacing that edit gives it.
TRect Spaced(const TControl* control)
{
    TRect r = control->BoundsRect;
    // Only free-standing labels are widened, by LabelGap on the left and right alone; a
    // TBoundLabel keeps its exact bounds.
    if (dynamic_cast<const TLabel*>(control) && !dynamic_cast<const TBoundLabel*>(control)) {
        r.Left -= LabelGap;
        r.Right += LabelGap;
    }
    return r;
}

bool Centred(TCustomForm* form)
{
    switch (form->Position) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter: return true;
    default: return false;
    }
}

// The main window's menu bar and its aligned bars, on the desktop, with their names.
std::vector<std::pair<std::string, TRect>> MainBars(TCustomForm* main)
{
    // The title and menu bars: from the frame's top to the client area's.
    const TRect frame = main->FrameRect();
    // The first bar runs from the frame's top down to the client origin in screen coordinates, so
    // it covers the title bar and any menu bar.
    std::vector<std::pair<std::string, TRect>> bars{
        {"title and menu bar", TRect(frame.Left, frame.Top, frame.Right, main->ClientToScreen(TPoint(0, 0)).Y)}};
    for (int i = 0; i < main->ControlCount(); ++i) {
        TControl* bar = main->Controls(i);
        // Only bars aligned to an edge count; unaligned, client-filling and custom-aligned
        // controls are skipped.
        if (!bar->Showing() || bar->Align == alNone || bar->Align == alClient || bar->Align == alCustom)
            continue;
        // The bar's client corners are converted to screen coordinates so they can be compared
        // with another form's FrameRect.
        bars.emplace_back(NameOf(bar), TRect(bar->ClientToScreen(TPoint(0, 0)),
                                                    bar->ClientToScreen(TPoint(bar->Width, bar->Height))));
    }
    return bars;
}

std::string StyleName()
{
    return TStyleManager::ActiveStyle->Name;
}

std::filesystem::path ShotsFolder()
{
    const std::filesystem::path shots = XQM_FORM_SHOTS;
    // Creates the folder on first use; a folder that already exists is kept.
    std::filesystem::create_directories(shots);
    return shots;
}

// Removes the pictures of an earlier run whose names start with `prefix` and end with `suffix`.
void RemoveShots(const std::string& prefix, const std::string& suffix)
{
    for (const auto& entry : std::filesystem::directory_iterator(ShotsFolder())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(suffix))
            std::filesystem::remove(entry.path());
    }
}

void SaveShot(TCustomForm* form, const std::string& fileName)
{
    // The bitmap returned by GetFormImage is owned here and freed once it is saved.
    std::unique_ptr<TBitmap> image(form->GetFormImage());
    image->SaveToFile((ShotsFolder() / fileName).string());
}

} // namespace

Findings TextsFit(TCustomForm* form)
{
    Findings findings;
    // A borderless window has no title bar, so only its control texts are measured.
    if (form->BorderStyle != bsNone) {
        const int need = TitleBarWidth(*form);
        const int room = form->FrameRect().Width();
        if (need > room)
            findings.push_back("title '" + String(form->Caption) + "': needs " + std::to_string(need) +
                               " px, window " + std::to_string(room) + " px");
    }
    for (const TShownText& shown : ShownTexts(form)) {
        if (shown.Width > shown.Room)
            findings.push_back(NameOf(shown.Control) + " '" + shown.Text + "': text " +
                               std::to_string(shown.Width) + " px, room " + std::to_string(shown.Room) + " px");
    }
    return findings;
}

Findings SiblingsApart(TCustomForm* form)
{
    Findings findings;
    // Checks the children of one parent, skipping zero-sized ones, and tests each unordered pair
    // once (i < j). Overlap is reported first; otherwise spacing is tested in both directions,
    // because only the label of the pair is widened.
    const auto check = [&](TWinControl* parent) {
        std::vector<TControl*> shown;
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* control = parent->Controls(i);
            if (control->Showing() && control->Width > 0 && control->Height > 0)
                shown.push_back(control);
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (Overlap(shown[i]->BoundsRect, shown[j]->BoundsRect))
                    findings.push_back(NameOf(shown[i]) + " and " + NameOf(shown[j]) + " overlap");
                else if (Overlap(Spaced(shown[i]), shown[j]->BoundsRect) ||
                         Overlap(shown[i]->BoundsRect, Spaced(shown[j])))
                    findings.push_back(NameOf(shown[i]) + " and " + NameOf(shown[j]) + " are closer than " +
                                       std::to_string(LabelGap) + " px");
            }
    };
    // The form's own children first, then the children of every showing windowed control inside
    // it.
    check(form);
    Walk(form, [&](TControl* control) {
        if (auto* parent = dynamic_cast<TWinControl*>(control))
            check(parent);
    });
    return findings;
}

Findings WithinParents(TCustomForm* form)
{
    Findings findings;
    Walk(form, [&](TControl* control) {
        // Walk visits only children, so Parent is set; ClientRect and BoundsRect are both in the
        // parent's client coordinates.
        const TRect room = control->Parent->ClientRect();
        const TRect r = control->BoundsRect;
        if (control->Width > 0 && control->Height > 0 &&
            (r.Left < room.Left || r.Top < room.Top || r.Right > room.Right || r.Bottom > room.Bottom))
            findings.push_back(NameOf(control) + " reaches past " + NameOf(control->Parent) + " (" +
                               std::to_string(room.Width()) + " x " + std::to_string(room.Height()) + ")");
    });
    return findings;
}

Findings TextsReadable(TCustomForm* form)
{
    Findings findings;
    for (const TextOnBackground& text : TextsOnBackgrounds(form)) {
        // Texts at or above the ReadableContrast ratio pass; only lower ratios become findings.
        if (text.Ratio >= ReadableContrast)
            continue;
        char colours[64];
        // Both colours are written as RGB hex after ColorToRGB, with the ratio rounded to two
        // places.
        std::snprintf(colours, sizeof colours, "colour %06X on %06X, %.2f:1",
                      static_cast<unsigned>(ColorToRGB(text.TextColor)),
                      static_cast<unsigned>(ColorToRGB(text.Background)), text.Ratio);
        findings.push_back(NameOf(text.Control) + " '" + text.Text + "': " + colours);
    }
    return findings;
}

Findings OnScreenClearOfMainBars(TCustomForm* form)
{
    Findings findings;
    const TRect frame = form->FrameRect();
    const TRect work = Screen->WorkAreaRect();
    // The whole frame must lie inside the work area; overhanging by a single pixel on any side is
    // a finding.
    if (frame.Left < work.Left || frame.Top < work.Top || frame.Right > work.Right || frame.Bottom > work.Bottom)
        findings.push_back("window (" + std::to_string(frame.Left) + ", " + std::to_string(frame.Top) + ", " +
                           std::to_string(frame.Width()) + " x " + std::to_string(frame.Height()) +
                           ") is not on the screen's work area");
    TCustomForm* main = Application->MainForm;
    // The bar check is skipped when there is no main form, when the form is the main form, or when
    // the form is centred.
    if (!main || main == form || Centred(form))
        return findings;
    for (const auto& [name, bar] : MainBars(main))
        if (Overlap(frame, bar))
            findings.push_back("covers the main window's " + name);
    return findings;
}

bool UseTestDesktop()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A platform other than offscreen, chosen outside the test, is left alone and reported as
    // false.
    if (platform && String(platform) != "offscreen")
        return false;
    // XQM_TEST_DATA is a string literal, so it is joined to the surrounding literals at compile
    // time.
    const std::string config = "offscreen:configfile=" XQM_TEST_DATA "/programs/desktop-1600x1000.json";
    return setenv("QT_QPA_PLATFORM", config.c_str(), 1) == 0;
}

void CheckEveryForm(const std::string& program, const std::vector<TCustomForm*>& forms)
{
    const std::string style = StyleName();
    // Only this run's pictures of the program in this style.
    RemoveShots(program + "-" + style + "-", ".png");
    // Every check on the form as it shows now, and its picture.
    const auto checkView = [&](TCustomForm* form, const std::string& view) {
        SCOPED_TRACE(program + " " + style + " " + view);
        // Lets pending layout and paint messages run before anything is measured.
        Application->ProcessMessages();
        for (const NamedCheck& check : FormChecks)
            for (const std::string& finding : check.Run(form))
                ADD_FAILURE() << program << " " << view << " (" << style << "), " << check.Name << ": " << finding;
        SaveShot(form, program + "-" + style + "-" + view + ".png");
    };
    // The form and each page of its page controls in turn, as the user clicks through the tabs.
    const auto checkPages = [&](TCustomForm* form, const std::string& suffix) {
        checkView(form, FormName(form) + suffix);
        // Page controls are collected before any tab is switched, so only those showing in the
        // form's first view are found.
        std::vector<TPageControl*> pageControls;
        Walk(form, [&](TControl* control) {
            if (auto* pages = dynamic_cast<TPageControl*>(control))
                pageControls.push_back(pages);
        });
        for (TPageControl* pages : pageControls) {
            TTabSheet* shown = pages->ActivePage;
            for (int i = 0; i < pages->PageCount(); ++i) {
                // The active page was already checked in the form's first view, and hidden tabs
                // cannot be clicked by a user.
                if (pages->Pages(i) == shown || !pages->Pages(i)->TabVisible)
                    continue;
                pages->ActivePage = pages->Pages(i);
                checkView(form, FormName(form) + "-" + String(pages->Pages(i)->Caption) + suffix);
            }
            // Puts back the page that was active, so the next page control and the later
            // small-size pass start from the user's view.
            pages->ActivePage = shown;
        }
    };
    for (TCustomForm* form : forms) {
        if (!form->Visible)
            form->Show();
        checkPages(form, "");
        const bool sizeable = form->BorderStyle == bsSizeable || form->BorderStyle == bsSizeToolWin;
        // A form of 1200 x 700 is shrunk to 900 x 480, and one of 800 x 700 to 800 x 480, since
        // each side is capped separately.
        if (sizeable && (form->Width > SmallWindowWidth || form->Height > SmallWindowHeight)) {
            const TWindowState state = form->WindowState;
            const TRect bounds = form->BoundsRect;
            // Returns the form to its normal state first, so that SetBounds resizes a window that
            // is not maximised.
            form->WindowState = wsNormal;
            form->SetBounds(form->Left, form->Top, std::min<int>(form->Width, SmallWindowWidth),
                            std::min<int>(form->Height, SmallWindowHeight));
            checkPages(form, "-small");
            // The bounds are restored before the window state, so a maximised form returns to its
            // maximised state with its earlier normal size.
            form->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
            form->WindowState = state;
            Application->ProcessMessages();
        }
        // Centred dialogs, other than the main form, are hidden again; all other forms stay on
        // screen for the forms that follow.
        if (Centred(form) && form != Application->MainForm)
            form->Hide();
    }
}

void CheckTextsInEveryStyle(const std::string& program, const std::vector<TCustomForm*>& forms)
{
    const std::string before = StyleName();
    // Removes unreadable-text pictures of every style for this program.
    RemoveShots(program + "-", "-unreadable.png");
    // Hidden forms show no texts: each is shown for the check and hidden again at the end.
    std::vector<TCustomForm*> hidden;
    for (TCustomForm* form : forms) {
        if (!form->Visible) {
            form->Show();
            hidden.push_back(form);
        }
    }
    for (const String& style : TStyleManager::StyleNames()) {
        SCOPED_TRACE(program + " " + style);
        // A style the manager lists but cannot apply fails the test here and ends the function.
        ASSERT_TRUE(TStyleManager::TrySetStyle(style));
        Application->ProcessMessages();
        for (TCustomForm* form : forms) {
            const Findings findings = TextsReadable(form);
            for (const std::string& finding : findings)
                ADD_FAILURE() << program << " " << FormName(form) << " (" << style << "): " << finding;
            // A picture is saved only for forms in which this style leaves some text unreadable.
            if (!findings.empty())
                SaveShot(form, program + "-" + style + "-" + FormName(form) + "-unreadable.png");
        }
    }
    // The result of switching back is not checked.
    TStyleManager::TrySetStyle(before);
    for (TCustomForm* form : hidden)
        form->Hide();
}

} // namespace form_checks
