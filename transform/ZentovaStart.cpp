#include "transform/ZentovaStart.h"

#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Themes.h"
#include "transform/SVP.h"
#include "transform/UnitOutput.h"
#include "transform/ZentovaIni.h"
#include "transform/uAbout.h"
#include "transform/uClipboard.h"
#include "transform/uDatumDef.h"
#include "transform/uGeoForm.h"
#include "transform/uProgressBar.h"
#include "transform/uTMParameters.h"

void ApplyThemeFromSettings()
{
    TIniFile ini(ZentovaIniFileName());
    const String style = ini.ReadString("Theme", "StyleName", "");
    if (style.empty())
        return;
    const String applied = ApplyStoredStyle(style);
    if (applied != style)
        ini.WriteString("Theme", "StyleName", applied);
}

void CreateZentovaForms()
{
    Application->CreateForm(GeoForm);
    Application->CreateForm(fd);
    fd->AttachTabSelectors(GeoForm->DatumSelectors());
    Application->CreateForm(FormUnits);
    Application->CreateForm(fc);
    Application->CreateForm(formAbout);
    Application->CreateForm(fSV);
    Application->CreateForm(fTMParameters);
    Application->CreateForm(fProgressBar);
}
