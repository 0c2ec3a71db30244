#pragma once

// The parameters the program reads (window "TfrmCadParametro").
void RegistraCadastroParametros();
