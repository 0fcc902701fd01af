# Sourced by the benchmark scripts: builds one benchmark program against the
# GUI and core libraries of a build folder (with the GUI's resources, so the
# translations are there).
#   build_gui_bench BUILD-DIR SOURCE.cpp NAME   -> BUILD-DIR/bench/NAME
build_gui_bench() {
  local build=$1 source=$2 name=$3
  local src qt=/usr/include/x86_64-linux-gnu/qt6
  src=$(dirname "${BASH_SOURCE[0]}")/../src
  mkdir -p "$build/bench"
  g++ -std=c++20 -O2 -fPIC -I"$src" -I$qt -I$qt/QtCore -I$qt/QtGui -I$qt/QtWidgets \
    "$source" -o "$build/bench/$name" \
    $(find "$build/src/gui/CMakeFiles" -path '*_resources_*' -name 'qrc_*.o') \
    "$build/src/gui/libvantorim_gui.a" "$build/src/core/libvantorim_core.a" \
    -lQt6Charts -lQt6PdfWidgets -lQt6Pdf -lQt6MultimediaWidgets -lQt6Multimedia -lQt6Network \
    -lQt6OpenGLWidgets -lQt6OpenGL -lQt6Widgets -lQt6Gui -lQt6Core -lxxhash -ljpeg -lsqlite3
}
