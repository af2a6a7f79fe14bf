#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

// Asks before a plan the coach edited is replaced by a new one (a regenerated or a hand-built
// week): "Vazgeç" or "Devam Et". True only for "Devam Et"; closing the dialog keeps the plan.
QCoro::Task<bool> confirmReplacingCoachEditedPlan(QWidget *parent);
