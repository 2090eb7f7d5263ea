// The main window's controls: one row each, in twips.
#pragma once

#include "dishaim/version.h"
#include "layout.h"

namespace dishaim::ui {

// The client area the control places assume; the window's outer size, 4150 x
// 4900 twips, is this plus a standard caption and border.
inline constexpr int kMainFormClientWidth = 4065;
inline constexpr int kMainFormClientHeight = 4425;

namespace mainform_fonts {
inline constexpr FontChoice kDefault = kDefaultDialogFont;
inline constexpr FontChoice kInherit = kInheritedFont;
inline constexpr FontChoice kMing12{"新細明體", 12, false};
inline constexpr FontChoice kMing12Bold{"新細明體", 12, true};
inline constexpr FontChoice kMing11Bold{"新細明體", 11.25, true};
inline constexpr FontChoice kMing9Bold{"新細明體", 9.75, true};
inline constexpr FontChoice kMing8{"新細明體", 8.25, false};
inline constexpr FontChoice kMing8Bold{"新細明體", 8.25, true};
inline constexpr FontChoice kKai14Bold{"標楷體", 14.25, true};
}  // namespace mainform_fonts

// Places are left, top, width, height in twips within the container. Text
// is the caption or first text (a picture button's: its picture). A spoken
// name of nullptr reads the control's own text; a description of nullptr
// reads its tooltip.
inline constexpr ControlRow kMainFormControls[] = {
    // name, index, kind, container, place, font,
    //   text, tooltip, spoken name, description, tab, layer, selected
    {"Command3", 0, ControlKind::kBanner, nullptr, {120, 0, 3855, 375}, mainform_fonts::kKai14Bold,
     "同步衛星方位/仰角計算", nullptr, nullptr, "程式標題", 16, Layer::kNormal, false},
    {"Frame1", 0, ControlKind::kFrame, nullptr, {120, 480, 1815, 975}, mainform_fonts::kMing11Bold,
     " 衛星經度", nullptr, nullptr, "衛星的經度與東經或西經", kNoTab, Layer::kNormal, false},
    {"Option3", 0, ControlKind::kOption, "Frame1", {1080, 360, 735, 180}, mainform_fonts::kDefault,
     "東經", nullptr, nullptr, "衛星位於東經", 29, Layer::kNormal, true},
    {"Option4", 0, ControlKind::kOption, "Frame1", {1080, 600, 735, 225}, mainform_fonts::kDefault,
     "西經", nullptr, nullptr, "衛星位於西經", 30, Layer::kNormal, false},
    {"Label2", 0, ControlKind::kLabel, "Frame1", {1200, 0, 495, 255}, mainform_fonts::kDefault,
     "(左鍵)", nullptr, nullptr, "以滑鼠左鍵選擇", kNoTab, Layer::kNormal, false},
    {"Skysat_lon", 0, ControlKind::kTextBox, nullptr, {240, 840, 975, 375}, mainform_fonts::kMing12,
     nullptr, "請輸入衛星位置(東經)。", "衛星經度", nullptr, 1, Layer::kAbove, false},
    {"Frame3", 0, ControlKind::kFrame, nullptr, {2040, 480, 1935, 1575}, mainform_fonts::kMing11Bold,
     "天線方位 / 仰角", nullptr, nullptr, "計算結果", kNoTab, Layer::kNormal, false},
    {"Label8", 0, ControlKind::kLabel, "Frame3", {120, 480, 615, 255}, mainform_fonts::kMing8Bold,
     "方位角", nullptr, nullptr, "方位角欄位的標題", kNoTab, Layer::kNormal, false},
    {"Label9", 0, ControlKind::kLabel, "Frame3", {120, 1080, 615, 255}, mainform_fonts::kMing8Bold,
     "仰   角", nullptr, nullptr, "仰角欄位的標題", kNoTab, Layer::kNormal, false},
    {"Text2", 0, ControlKind::kResultBox, nullptr, {2760, 840, 1095, 375}, mainform_fonts::kMing12,
     nullptr, "天線方位角", "方位角", nullptr, 5, Layer::kAbove, false},
    {"Text1", 0, ControlKind::kResultBox, nullptr, {2760, 1440, 1095, 375}, mainform_fonts::kMing12,
     nullptr, "天線仰角", "仰角", nullptr, 6, Layer::kAbove, false},
    {"Label6", 0, ControlKind::kLabel, nullptr, {120, 1560, 1935, 495}, mainform_fonts::kMing9Bold,
     "天線設置位置：", nullptr, nullptr, "以下輸入天線所在的經緯度", kNoTab, Layer::kBelow, false},
    {"Frame2", 0, ControlKind::kFrame, nullptr, {120, 1800, 1815, 735}, mainform_fonts::kMing9Bold,
     "(經度)", nullptr, "天線經度", "天線所在的經度與東經或西經", kNoTab, Layer::kNormal, false},
    {"Longitude_Val", 0, ControlKind::kTextBox, "Frame2", {120, 240, 945, 360}, mainform_fonts::kMing12,
     nullptr, "輸入天線位置經度(東經)。", "天線經度", nullptr, 28, Layer::kNormal, false},
    {"Option1", 0, ControlKind::kOption, "Frame2", {1080, 240, 735, 180}, mainform_fonts::kDefault,
     "東經", nullptr, nullptr, "天線位於東經", 23, Layer::kNormal, true},
    {"Option2", 0, ControlKind::kOption, "Frame2", {1080, 480, 735, 180}, mainform_fonts::kDefault,
     "西經", nullptr, nullptr, "天線位於西經", 24, Layer::kNormal, false},
    {"Frame4", 0, ControlKind::kFrame, nullptr, {120, 2640, 1815, 735}, mainform_fonts::kMing12Bold,
     "(緯度)", nullptr, "天線緯度", "天線所在的緯度與南緯或北緯", kNoTab, Layer::kNormal, false},
    {"Latitude_Val", 0, ControlKind::kTextBox, "Frame4", {120, 240, 945, 360}, mainform_fonts::kMing12,
     nullptr, "輸入天線位置緯度並選擇南緯或北緯。", "天線緯度", nullptr, 27, Layer::kNormal, false},
    {"N_Long", 1, ControlKind::kOption, "Frame4", {1080, 240, 660, 270}, mainform_fonts::kDefault,
     "南緯", nullptr, nullptr, "天線位於南半球", 25, Layer::kNormal, false},
    {"S_Long", 2, ControlKind::kOption, "Frame4", {1080, 480, 705, 180}, mainform_fonts::kDefault,
     "北緯", nullptr, nullptr, "天線位於北半球", 26, Layer::kNormal, true},
    {"Cacul", 0, ControlKind::kPictureButton, nullptr, {2040, 2160, 1935, 375}, mainform_fonts::kDefault,
     ":/dishaim/label-cacul.png", "計算天線方位&仰角", "計算", nullptr, 2, Layer::kNormal, false},
    {"Exit", 0, ControlKind::kPictureButton, nullptr, {2040, 2520, 975, 495}, mainform_fonts::kDefault,
     ":/dishaim/label-exit.png", "離開本程式", "離開", nullptr, 3, Layer::kNormal, false},
    {"Command2", 0, ControlKind::kPictureButton, nullptr, {3000, 2520, 975, 495}, mainform_fonts::kDefault,
     ":/dishaim/label-clear.png", "重新選擇位置參數", "清除", nullptr, 9, Layer::kNormal, false},
    {"Command1", 0, ControlKind::kPictureButton, nullptr, {2040, 3000, 1935, 375}, mainform_fonts::kDefault,
     ":/dishaim/label-about.png", "關於本程式資訊", "關於本程式", nullptr, 4, Layer::kNormal, false},
    {"Text5", 0, ControlKind::kNoticeBox, nullptr, {120, 3480, 3015, 255}, mainform_fonts::kMing8,
     nullptr, nullptr, "注意事項", "本程式的注意事項", 31, Layer::kNormal, false},
    {"Text6", 0, ControlKind::kNoticeBox, nullptr, {120, 3720, 3015, 270}, mainform_fonts::kDefault,
     nullptr, nullptr, "聯絡方式", "作者的電子郵件地址", 32, Layer::kAbove, false},
    {"Label7", 0, ControlKind::kWrappedLabel, nullptr, {3240, 3480, 735, 375}, mainform_fonts::kDefault,
     "版本：    V " DISHAIM_VERSION_TEXT, nullptr, nullptr, "程式版本", kNoTab, Layer::kNormal, false},
    {"StatusBar1", 0, ControlKind::kStatusBar, nullptr, {0, 3930, 4065, 495}, mainform_fonts::kMing8Bold,
     nullptr, nullptr, "狀態列", "訊息、日期與時間", kNoTab, Layer::kNormal, false},
    {"Panel1", 0, ControlKind::kStatusPanel, "StatusBar1", {0, 30, 2060, 465}, mainform_fonts::kInherit,
     nullptr, nullptr, nullptr, "狀態訊息", kNoTab, Layer::kNormal, false},
    {"Panel2", 0, ControlKind::kStatusPanel, "StatusBar1", {2060, 30, 900, 465}, mainform_fonts::kInherit,
     nullptr, nullptr, nullptr, "今天的日期", kNoTab, Layer::kNormal, false},
    {"Panel3", 0, ControlKind::kStatusPanel, "StatusBar1", {2960, 30, 1050, 465}, mainform_fonts::kInherit,
     nullptr, nullptr, nullptr, "現在的時間", kNoTab, Layer::kNormal, false},
};
static_assert(WellFormed(kMainFormControls));

// The row of a main-window control; a name not in the table does not build.
consteval std::size_t MainFormRow(std::string_view name, int index = 0) {
  return RowOf(kMainFormControls, name, index);
}

}  // namespace dishaim::ui
