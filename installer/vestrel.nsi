; The Windows installer that the update check downloads: installs Vestrel for the signed-in Windows
; user only (no administrator rights), adds the start-menu entry and replaces the version installed
; before. It packs an application folder made by `cmake --install` (see README).
;   makensis -DVERSION=1.2.0 -DPAYLOAD_DIR=<folder> [-DOUTFILE=Vestrel-Setup.exe] installer/vestrel.nsi
; This file is UTF-8 with a byte order mark, which makensis needs to read its Turkish texts.

Unicode true
ManifestDPIAware true

!ifndef VERSION
  !error "VERSION is missing: makensis -DVERSION=<major.minor.patch>"
!endif
!ifndef PAYLOAD_DIR
  !error "PAYLOAD_DIR is missing: the folder that cmake --install made"
!endif
; The program's modules, which it loads from its own folder on first use: without them it cannot
; print nor keep a sign-in.
!if ! /FileExists "${PAYLOAD_DIR}\vestrel_print.dll"
  !error "PAYLOAD_DIR has no vestrel_print.dll: the folder that cmake --install made"
!endif
!if ! /FileExists "${PAYLOAD_DIR}\vestrel_keychain.dll"
  !error "PAYLOAD_DIR has no vestrel_keychain.dll: the folder that cmake --install made"
!endif
!ifndef OUTFILE
  !define OUTFILE "Vestrel-Setup.exe"
!endif

!define APP_NAME "Vestrel"
!define APP_EXE "vestrel.exe"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vestrel"
!define DEFAULT_DIR "$LOCALAPPDATA\Programs\Vestrel"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "${DEFAULT_DIR}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
BrandingText "${APP_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1055 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1055 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1055 "FileDescription" "${APP_NAME} kurulumu"
VIAddVersionKey /LANG=1055 "CompanyName" "${APP_NAME}"
VIAddVersionKey /LANG=1055 "LegalCopyright" "${APP_NAME}"

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Turkish"

Function .onInit
  SetShellVarContext current
FunctionEnd

; The app starts this installer and ends itself right after: wait until its program file is free.
Function WaitForAppToClose
  StrCpy $R1 0
  ${DoWhile} ${FileExists} "$INSTDIR\${APP_EXE}"
    ClearErrors
    FileOpen $R0 "$INSTDIR\${APP_EXE}" a
    ${IfNot} ${Errors}
      FileClose $R0
      ${Break}
    ${EndIf}
    IntOp $R1 $R1 + 1
    ${If} $R1 >= 20
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vestrel hâlâ açık. Programı kapatıp Yeniden Dene'yi seçin." /SD IDCANCEL IDRETRY retry
      Abort
      retry:
      StrCpy $R1 0
    ${EndIf}
    Sleep 500
  ${Loop}
FunctionEnd

; The version installed before leaves through its own uninstaller, run in place and waited for.
Function RemoveOldVersion
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == ""
  ${OrIfNot} ${FileExists} "$R0\${UNINSTALLER}"
    Return
  ${EndIf}
  ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0'
  Delete "$R0\${UNINSTALLER}"
  RMDir "$R0"
FunctionEnd

Section "Vestrel"
  SetOutPath "$INSTDIR"
  Call WaitForAppToClose
  Call RemoveOldVersion
  SetOutPath "$INSTDIR"
  File /r "${PAYLOAD_DIR}\*.*"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${APP_EXE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the whole folder, so it runs only from the folder this installer made: an uninstaller
; copied elsewhere must not empty that folder.
Function un.onInit
  SetShellVarContext current
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $INSTDIR != $R0
  ${AndIf} $INSTDIR != "${DEFAULT_DIR}"
    MessageBox MB_OK|MB_ICONSTOP "Bu kaldırma programı Vestrel'in kurulu olduğu klasörde değil; hiçbir şey silinmedi." /SD IDOK
    Abort
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  RMDir /r "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
