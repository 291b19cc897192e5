#pragma once
// The Tab key's order through a window's controls in reading order: rows from top to bottom,
// each row from left to right, the controls of a group together in the group's place.

class QWidget;

// Chains the tab-focusable controls under container (in its own window) in reading order, from
// first (or from the first control found when first is null). Hidden and disabled controls stay
// in the chain: Qt passes over them while they are so.
void setReadingTabOrder(QWidget* container, QWidget* first = nullptr);

// While cover shows, the controls of its parent that it covers wholly are out of the Tab order
// (the focus would go where no one sees it); they take the Tab again when it hides.
void keepCoveredOutOfTabOrder(QWidget* cover);
