#pragma once

// Users of the installation (window "TfrmCadUsuario"): registered by RegistraCadastroUsuarios.
void RegistraCadastroUsuarios();
