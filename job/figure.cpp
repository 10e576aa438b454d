#include "job/figure.h"

namespace kestavo {
namespace {

// Coordinates carry the window's captions, written with 坐标 as the report writes it; names their corner in the order
// the prompts ask for them (clockwise from P1); angles the station at which
// the window's figure shows them.
constexpr ColumnSpec kColumns[] = {
    {Column::Name, "name", "FigureName", "图形名称", CellKind::Text},
    {Column::Xa, "Xa", "EntryXa", "A点纵坐标 Xa", CellKind::Coordinate},
    {Column::Ya, "Ya", "EntryYa", "A点横坐标 Ya", CellKind::Coordinate},
    {Column::Xb, "Xb", "EntryXb", "B点纵坐标 Xb", CellKind::Coordinate},
    {Column::Yb, "Yb", "EntryYb", "B点横坐标 Yb", CellKind::Coordinate},
    {Column::N1, "N1", "EntryN1", "na(1) 待定点 P1 点名", CellKind::Text},
    {Column::N2, "N2", "EntryN2", "na(2) 起算点 B 点名", CellKind::Text},
    {Column::N3, "N3", "EntryN3", "na(3) 待定点 P2 点名", CellKind::Text},
    {Column::N4, "N4", "EntryN4", "na(4) 起算点 A 点名", CellKind::Text},
    {Column::B1, "B1", "EntryB1", "b(1) 测站 A", CellKind::Angle},
    {Column::B2, "B2", "EntryB2", "b(2) 测站 P1", CellKind::Angle},
    {Column::B3, "B3", "EntryB3", "b(3) 测站 P1", CellKind::Angle},
    {Column::B4, "B4", "EntryB4", "b(4) 测站 B", CellKind::Angle},
    {Column::B5, "B5", "EntryB5", "b(5) 测站 B", CellKind::Angle},
    {Column::B6, "B6", "EntryB6", "b(6) 测站 P2", CellKind::Angle},
    {Column::B7, "B7", "EntryB7", "b(7) 测站 P2", CellKind::Angle},
    {Column::B8, "B8", "EntryB8", "b(8) 测站 A", CellKind::Angle},
};
static_assert(std::size(kColumns) == kColumnCount);

constexpr DetailSpec kDetails[] = {
    {Detail::Project, "project", "DetailProject", "项目名称"},
    {Detail::Grid, "grid", "DetailGrid", "坐标系统"},
    {Detail::Instrument, "instrument", "DetailInstrument", "仪器型号及编号"},
    {Detail::Observer, "observer", "DetailObserver", "观测者"},
    {Detail::Observed, "observed", "DetailObserved", "观测日期"},
    {Detail::Computer, "computer", "DetailComputer", "计算者"},
    {Detail::Checker, "checker", "DetailChecker", "检查者"},
    {Detail::Reviewer, "reviewer", "DetailReviewer", "审核者"},
    {Detail::Grade, "grade", "Grade", "等级"},
    {Detail::InstrumentClass, "instrument_class", "InstrumentClass", "仪器等级"},
};
static_assert(std::size(kDetails) == kDetailCount);

}  // namespace

std::span<const DetailSpec> detailSpecs() { return kDetails; }
const DetailSpec& detailSpec(Detail detail) { return kDetails[detailIndex(detail)]; }

std::span<const ColumnSpec> columnSpecs() { return kColumns; }
const ColumnSpec& columnSpec(Column column) { return kColumns[columnIndex(column)]; }

}  // namespace kestavo
