#pragma once

#include <QPixmap>

// The open and closed book pictures of the view buttons (glyphs) and of the book image above
// the grids, drawn by the program: the open book marks the view in use, the closed one the rest.
namespace bookimages {

QPixmap openBook(int size);
QPixmap closedBook(int size);

} // namespace bookimages
