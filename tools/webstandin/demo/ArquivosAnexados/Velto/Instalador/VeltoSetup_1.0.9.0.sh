#!/bin/sh
# Instalador de demonstração do Velto 1.0.9.0: não instala nada, só mostra o que recebeu.
echo "Instalador de demonstração do Velto 1.0.9.0"
echo "Argumentos: $*"
if [ -n "${VELTO_SENHA_REINICIO:-}" ]; then echo "Senha recebida pelo ambiente."; fi
exit 0
