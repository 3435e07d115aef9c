#pragma once
#include <QWidget>
#include "main_window/below.h"
