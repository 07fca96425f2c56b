#pragma once
// Private to the platform layer: the application style with edges that can be seen. The Fusion style draws a
// check box's square and a radio button's ring a shade darker than the panel, which vanishes on a dark one.
class QStyle;

// `base` (owned from now on) with the edge of each enabled check box and radio button drawn in
// VisibleEdgeColor against what lies behind the control; other styles than Fusion are left as they draw.
QStyle* WithVisibleEdges(QStyle* base);
