#include "survey/uSVPGraph.h"

TfSVPGraph* fSVPGraph = nullptr;

TfSVPGraph::TfSVPGraph(TComponent* AOwner) : TForm(AOwner)
{
    Name = "fSVPGraph";
    Caption = "SVP Profile Graph - Drag Points or Lasso Select";
    Position = poMainFormCenter;
    ClientWidth = 900;
    ClientHeight = 600;
}
