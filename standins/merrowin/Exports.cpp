// merrowin.dll: never loaded. A folder in which the verifier approves this file is an installation.
