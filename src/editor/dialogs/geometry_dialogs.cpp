/*
 * Runs the geometry dialog for a menu item and turns its accepted choice into an OpCall. The last
 * accepted values are kept in the caller's GeometryDialogMemory, so the next opening starts from
 * them. IsGeometryDialog and AskGeometryDialog must list the same item strings. Memory changes
 * only after OK; a cancel returns nullopt and leaves it as it was.
 */
#include "geometry_dialogs.h"

#include "add_border_form.h"
#include "canvas_size_form.h"
#include "persp_form.h"
#include "rotate_form.h"
#include "woelben_form.h"

namespace tapetra {

bool IsGeometryDialog(std::string_view item)
{
    return item == "Rotieren1" || item == "Randhinzufgen1" || item == "Rahmenvergrern1" || item == "Perspektive1" ||
           item == "Wlben1";
}

std::optional<OpCall> AskGeometryDialog(QWidget* parent, const OperationDialog& d, GeometryDialogMemory& memory)
{
    if (d.item == "Rotieren1") {
        TRotateForm form(memory.rotate, d.bitCount, parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        memory.rotate = form.Choice();
        return RotateCall(memory.rotate);
    }
    if (d.item == "Randhinzufgen1") {
        // The border dialog carries over only its symmetric flag; every other field starts from
        // BorderChoice's defaults on each opening.
        BorderChoice start;
        start.symmetric = memory.borderSymmetric;
        TAddBForm form(start, parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        memory.borderSymmetric = form.Choice().symmetric;
        return BorderCall(form.Choice());
    }
    if (d.item == "Rahmenvergrern1") {
        // The canvas dialog starts from the picture's current width and height, so only the two
        // centring flags come from memory.
        TCanvasSForm form(CanvasStart(d.width, d.height, memory.canvasCentreH, memory.canvasCentreV), parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        memory.canvasCentreH = form.Choice().centreH;
        memory.canvasCentreV = form.Choice().centreV;
        return CanvasCall(form.Choice());
    }
    if (d.item == "Perspektive1") {
        TPerspForm form(memory.persp, d.preview, parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        memory.persp = form.Choice();
        return PerspCall(memory.persp);
    }
    if (d.item == "Wlben1") {
        TWoelbenForm form(memory.woelben, d.preview, parent);
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        memory.woelben = form.Choice();
        return WoelbenCall(memory.woelben);
    }
    return std::nullopt;
}

} // namespace tapetra
