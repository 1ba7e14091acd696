// GDI+ of the platform: the imaging subset that the system uses. Images and
// bitmaps load from files, streams and resources (PNG, JPEG, BMP, GIF with
// all its frames, TIFF with all its pages), are drawn and resized through
// Graphics, cropped, turned and saved with the encoder of a MIME type.
//
// As on Windows, GdiplusStartup must have been called first: until then (and
// after the last GdiplusShutdown) every object is made empty and reports
// GdiplusNotInitialized.
#pragma once

#include "windows.h"

#include "gdiplus/GdiplusTypes.h"
#include "gdiplus/GdiplusImaging.h"
#include "gdiplus/GdiplusImage.h"
#include "gdiplus/GdiplusGraphics.h"
