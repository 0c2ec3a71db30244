#pragma once

// Groups and their operation codes (window "TfrmCadGrupo").
void RegistraCadastroGrupos();
