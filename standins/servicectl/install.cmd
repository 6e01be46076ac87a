@echo off
rem Installs the tree that this script lies in, where it lies: writes the registry entries and
rem the list of trusted files, and creates the first account. Run it as an administrator, and
rem again after replacing any file.
"%~dp0Host\Client\servicectl.exe" install
exit /b %errorlevel%
