; The setup program of BKD: installs for the current user (the folder of bkd.exe, where the
; dossier package lives, stays writable), a Start-menu entry, a shortcut on the desktop, the
; opening of .ext packages by a double click, and an uninstaller that removes only what it
; installed: C:\windata and the dossier packages (Dokumen\BKD and elsewhere) stay.
Unicode true
!include "MUI2.nsh"

Name "BKD ${VERSION}"
OutFile "${OUT}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\BKD"
InstallDirRegKey HKCU "Software\BKD" "InstallDir"
SetCompressor /SOLID lzma

; The last page says where the dossiers live and how the first one is started. Its text has the
; room of the large text (60 dialog units, about seven lines beside the run box); a longer text is
; cut off without a sign, so what uninstalling leaves is said on the uninstaller's own page.
!define MUI_FINISHPAGE_TITLE "BKD sudah terpasang"
!define MUI_FINISHPAGE_TEXT_LARGE
!define MUI_FINISHPAGE_TEXT "Dossier Anda disimpan sebagai paket .ext di folder$\r$\n$DOCUMENTS\BKD$\r$\n$\r$\nSaat BKD pertama kali dijalankan, pilih $\"Buat dossier baru$\", atau $\"Buka paket...$\" untuk paket .ext yang sudah Anda miliki."
!define MUI_FINISHPAGE_RUN "$INSTDIR\bkd.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Jalankan BKD sekarang"

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE refuseWhileRunning
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "BKD akan dihapus dari folder berikut. Paket dossier Anda (.ext) dan folder C:\windata tidak ikut dihapus."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Indonesian"

; A BKD that runs from the folder is closed first: Windows lets no one write a running program's
; file, and a setup told to pass it by would leave an old program among new libraries (an
; uninstaller: the program and its libraries left behind). Asked again until it is closed, or
; the setup ends with nothing changed; a silent setup ends at once.
!macro REFUSE_WHILE_RUNNING UN
Function ${UN}refuseWhileRunning
  retry:
  IfFileExists "$INSTDIR\bkd.exe" 0 done
  ClearErrors
  FileOpen $0 "$INSTDIR\bkd.exe" a
  IfErrors 0 opened
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "BKD sedang berjalan. Tutup BKD lebih dulu (menu 11 $\"KELUAR$\", atau $\"Keluar$\" di layar login), lalu coba lagi." /SD IDCANCEL IDRETRY retry
  Quit
  opened:
  FileClose $0
  done:
FunctionEnd
!macroend
!insertmacro REFUSE_WHILE_RUNNING ""
!insertmacro REFUSE_WHILE_RUNNING "un."

Section "BKD"
  Call refuseWhileRunning
  SetOutPath "$INSTDIR"
  File "${STAGE}\bkd.exe"
  File "${STAGE}\bkd-dossier.exe"
  File "${STAGE}\*.dll"
  File "${STAGE}\BACA-SAYA.txt"
  SetOutPath "$INSTDIR\platforms"
  File "${STAGE}\platforms\*.dll"
  SetOutPath "$INSTDIR\styles"
  File /nonfatal "${STAGE}\styles\*.dll"
  SetOutPath "$INSTDIR\imageformats"
  File /nonfatal "${STAGE}\imageformats\*.dll"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\BKD"
  CreateShortcut "$SMPROGRAMS\BKD\BKD.lnk" "$INSTDIR\bkd.exe"
  CreateShortcut "$SMPROGRAMS\BKD\Hapus BKD.lnk" "$INSTDIR\uninstall.exe"
  CreateShortcut "$DESKTOP\BKD.lnk" "$INSTDIR\bkd.exe"
  WriteRegStr HKCU "Software\BKD" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\BKD" "DisplayName" "BKD ${VERSION}"
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\BKD" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\BKD" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\BKD" "DisplayIcon" "$INSTDIR\bkd.exe"
  WriteRegDWORD HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\BKD" "NoModify" 1
  ; A double click on a dossier package opens it in BKD; .ext files that another program opens
  ; stay with it.
  ReadRegStr $0 HKCR ".ext" ""
  StrCmp $0 "" associate
  StrCmp $0 "BKD.Dossier" associate associated
  associate:
  WriteRegStr HKCU "Software\Classes\.ext" "" "BKD.Dossier"
  WriteRegStr HKCU "Software\Classes\BKD.Dossier" "" "Paket dossier BKD"
  WriteRegStr HKCU "Software\Classes\BKD.Dossier\DefaultIcon" "" "$INSTDIR\bkd.exe,0"
  WriteRegStr HKCU "Software\Classes\BKD.Dossier\shell\open\command" "" "$\"$INSTDIR\bkd.exe$\" $\"%1$\""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)' ; Explorer shows the icon
  associated:
SectionEnd

Section "Uninstall"
  Call un.refuseWhileRunning
  ; Only the program's own files: packages (*.ext) beside it and C:\windata stay.
  Delete "$INSTDIR\bkd.exe"
  Delete "$INSTDIR\bkd-dossier.exe"
  Delete "$INSTDIR\Qt6Core.dll"
  Delete "$INSTDIR\Qt6Gui.dll"
  Delete "$INSTDIR\Qt6Widgets.dll"
  Delete "$INSTDIR\Qt6PrintSupport.dll"
  Delete "$INSTDIR\libstdc++-6.dll"
  Delete "$INSTDIR\libgcc_s_seh-1.dll"
  Delete "$INSTDIR\libwinpthread-1.dll"
  Delete "$INSTDIR\BACA-SAYA.txt"
  Delete "$INSTDIR\pt.jpg"
  Delete "$INSTDIR\ft.jpg"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR" ; only when nothing of the user's is left in it
  RMDir /r "$SMPROGRAMS\BKD"
  Delete "$DESKTOP\BKD.lnk"
  DeleteRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\BKD"
  DeleteRegKey HKCU "Software\BKD"
  ReadRegStr $0 HKCU "Software\Classes\.ext" ""
  StrCmp $0 "BKD.Dossier" 0 +2
  DeleteRegKey HKCU "Software\Classes\.ext"
  DeleteRegKey HKCU "Software\Classes\BKD.Dossier"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
