#pragma once
// The one door to <windows.h>: every Win32 file of the tree includes this header and never
// <windows.h> itself, so that no other file sees its macros. Its lean form is enough for the
// library, and min and max stay functions. The macros it leaves that name functions or words of
// ours are undone below; Win32 code here calls the API by its explicit A or W name
// (GetProfileStringA, LoadStringW, CreateWindowExW).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>

// Names of the platform interfaces (IProfile, IStringTable) and of the class library.
#undef GetProfileString
#undef GetProfileInt
#undef LoadString
#undef FindResource
#undef CreateWindow
#undef DrawText
#undef MessageBox
#undef LoadLibrary
#undef GetObject
#undef GetMessage
#undef PostMessage
#undef SendMessage
#undef SetWindowText
#undef GetWindowText
#undef LoadIcon
#undef LoadBitmap
#undef LoadImage
#undef CreateFont
#undef CreateDialog
#undef DialogBox
#undef DeleteFile
#undef CopyFile
#undef Yield
#undef GetCurrentTime
// Words that <windows.h> turns into nothing or into types.
#undef near
#undef far
#undef small
#undef interface
#undef OPAQUE
#undef TRANSPARENT
#undef ERROR
#undef IGNORE
#undef DELETE
