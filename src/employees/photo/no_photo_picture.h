#pragma once

#include <QPixmap>

// The picture shown for an employee without a photo: a grey head and
// shoulders over "暂无照片".
QPixmap noPhotoPicture();
