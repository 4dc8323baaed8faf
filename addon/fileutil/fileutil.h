#pragma once
// The add-on's file layer: encodings, atomic writes, INI files and line-by-line text files.

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/fileutil/stdio_file.h"
