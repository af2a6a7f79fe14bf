#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// The line symbols of the application, drawn by code on a 24-unit grid so they stay sharp at any
// size and in any colour, and need no image files.
enum class AppIcon {
    Mail,
    Lock,
    Eye,
    EyeOff,
    SignIn,
    SignOut,
    Info,
    ChartLine,
    Calendar,
    Book,
    Note,
    User,
    Users,
    Target,
    Clock,
    Check,
    Warning,
    School,
    Sparkle,
    Plus,
    Trophy,
    Dashboard,
    Psychology,
    Table,
    StackedChart,
    Checklist,
    Analytics,
    CalendarEdit,
    Books,
    Bell,
    Search,
    Pencil,
    Trash,
    Folder,
    CloudOff,
    CloudUpload,
    Refresh,
    Shield,
    Library,
    ChevronDown,
    ChevronRight,
    Save,
    Flag,
    Sun,
};

// Paints `icon` into `box` in `color` (the stroke width scales with the box).
void paintAppIcon(QPainter &painter, AppIcon icon, const QRectF &box, const QColor &color);

// A QIcon that paints `icon` in `color` at whatever size it is asked for; its disabled mode is
// drawn in a paler colour.
QIcon appIcon(AppIcon icon, const QColor &color);
