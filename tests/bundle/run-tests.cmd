@echo off
rem Runs every test of this bundle on this machine against the Kestrova.exe beside it: the
rem Windows-side tests, then the end-to-end tests, which start Kestrova.exe, click its buttons and
rem read its notices. Writes GoogleTest XML and screenshots into the folder "results" here, puts
rem back the game's uninstall entry and removes every folder the tests made, and ends with the
rem line "N passed, N failed" after the cases skipped, each with its reason. Exit code 0 only when
rem nothing failed.
rem
rem   run-tests.cmd [FILTER]    FILTER: a GoogleTest filter for the end-to-end tests (default *)
rem
rem Run it from an administrator prompt (Kestrova.exe asks for administrator rights, and the tests
rem write HKEY_LOCAL_MACHINE), with the game and any copy of Kestrova closed, and leave the mouse
rem and keyboard alone until it ends: the tests click and type.
setlocal
cd /d "%~dp0"
set "results=%~dp0results"
if exist "%results%" rmdir /s /q "%results%"
mkdir "%results%"
mkdir "%results%\screenshots"
set "KESTROVA_SCREENSHOTS=%results%\screenshots"
set "filter=%~1"
if not defined filter set "filter=*"

echo == Windows-side tests
kestrova_win_tests.exe "--gtest_output=xml:%results%\win.xml"
if errorlevel 2 if not errorlevel 3 exit /b 2
echo == end-to-end tests
kestrova_e2e.exe "--gtest_filter=%filter%" "--gtest_output=xml:%results%\e2e.xml"
echo == results in %results%
count-results.exe "%results%\win.xml" "%results%\e2e.xml"
exit /b %errorlevel%
