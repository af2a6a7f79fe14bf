#pragma once

class QWidget;

// Deletes a large widget a part per turn of the event loop, starting in a later turn, so that
// taking down a page of many widgets never holds the window for more than a frame. The widget is
// hidden at once; its parts go children first, the widget itself last. Connections from its parts
// back to the widget are cut first, so that nothing a part does as it goes reaches a widget whose
// other parts are gone. A widget its parent deletes meanwhile is simply gone.
void deleteGradually(QWidget *widget);
