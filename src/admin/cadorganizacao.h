#pragma once

// Companies and branches ("TfrmCadEmpresa"), regions ("TfrmCadRegional"),
// departments ("TfrmCadDepartamento") and protocol destinations with their
// subjects ("TfrmCadDestino").
void RegistraCadastrosOrganizacao();
