#pragma once

// The client's list of small (16 x 16) pictures for buttons, drawn at run time: no picture file
// ships with the client. Pictures are reached by their index in the list; the my-stocks window's
// add and remove buttons show pictures 7 and 8.

#include <QPixmap>

namespace PngImgList2 {

constexpr int Side = 16;
constexpr int AddImage = 7;
constexpr int RemoveImage = 8;

// The picture at the index; a null picture for an index that holds none.
QPixmap picture(int index);

} // namespace PngImgList2
