; The Windows installer of Tellwick, built by scripts/windows/make-installer with
; Debian's NSIS: a per-user install without administrator rights under
; %LOCALAPPDATA%\Programs\Tellwick, a Start-menu entry that starts Pradlow.exe,
; and an uninstaller that removes the files it installed and nothing else.
; The user's own files (voice files, Recent.dat, the logs) live in
; %LOCALAPPDATA%\Tellwick, because Uninstall.exe stands beside the programs; the
; installer ships none of them, so installing a newer version over an older one
; replaces none of them either.
; Defined by the caller: VERSION (1.2.3), FOLDER (the laid-out program folder),
; FILES and DIRS (lists of its files and folders, NSIS commands), OUTFILE.
; A 64-bit installer: Tellwick is a 64-bit program, and so Windows runs the installer without its 32-bit layer.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

Name "Tellwick"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tellwick"
BrandingText "Tellwick ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tellwick"
VIAddVersionKey /LANG=1033 "FileDescription" "Tellwick installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "The Tellwick developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 the Tellwick developers; GPL-3.0-or-later"

!define MUI_ICON "${FOLDER}\tellwick.ico"
!define MUI_UNICON "${FOLDER}\tellwick.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pradlow.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Tellwick"
!insertmacro MUI_PAGE_LICENSE "${FOLDER}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tellwick"

Section "Tellwick"
  SetOutPath "$INSTDIR"
  File /r "${FOLDER}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tellwick.lnk" "$INSTDIR\Pradlow.exe" "" "$INSTDIR\Pradlow.exe" 0 \
    SW_SHOWNORMAL "" "Drive games and other programs by voice"
  ; Apps & features lists the install for this user.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tellwick"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tellwick developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Pradlow.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The installed files by name, then their folders when they are empty: a file
  ; the user put into the program folder stays, and so does the folder then.
  !include "${FILES}"
  Delete "$INSTDIR\Uninstall.exe"
  !include "${DIRS}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Tellwick.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
