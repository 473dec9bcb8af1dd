#pragma once
// The Qt headers nearly every window file includes; one precompiled copy serves all window targets.
#include "qt_pch_core.h"
#include <QWidget>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QComboBox>
#include <QTreeWidget>
#include <QTableWidget>
