set(WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/dist/pastolovina-${PROJECT_VERSION}-windows-x64-setup.exe)
