# Debian's JUCE leaves out the bundled codecs and image libraries; the system ones stand in.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QS_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
