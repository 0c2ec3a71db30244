-- Stores the value of a parameter described in velParametroDescricao in the
-- column of its kind (Inteiro: vlInteger, Booleano: vlBoolean, Decimal:
-- vlDecimal, Texto and Hora: vlTexto); the other columns, the key and the
-- name stay as they are. A described parameter missing from cntParametro is
-- created first under its key and name. An undescribed key writes nothing
-- (@Retorno -1).
INSERT INTO cntParametro (idParametro, nmParametro)
SELECT D.idParametro, D.nmParametro FROM velParametroDescricao D
WHERE D.idParametro = :idParametro
  AND NOT EXISTS (SELECT 1 FROM cntParametro P WHERE P.idParametro = :idParametro);
UPDATE cntParametro SET
    vlInteger = CASE (SELECT D.nmTipo FROM velParametroDescricao D WHERE D.idParametro = :idParametro)
                    WHEN 'Inteiro' THEN :vlInteger ELSE vlInteger END,
    vlBoolean = CASE (SELECT D.nmTipo FROM velParametroDescricao D WHERE D.idParametro = :idParametro)
                    WHEN 'Booleano' THEN :vlBoolean ELSE vlBoolean END,
    vlDecimal = CASE (SELECT D.nmTipo FROM velParametroDescricao D WHERE D.idParametro = :idParametro)
                    WHEN 'Decimal' THEN :vlDecimal ELSE vlDecimal END,
    vlTexto = CASE (SELECT D.nmTipo FROM velParametroDescricao D WHERE D.idParametro = :idParametro)
                  WHEN 'Texto' THEN :vlTexto WHEN 'Hora' THEN :vlTexto ELSE vlTexto END
WHERE idParametro = :idParametro
  AND EXISTS (SELECT 1 FROM velParametroDescricao D WHERE D.idParametro = :idParametro);
SELECT CASE WHEN changes() > 0 THEN 1 ELSE -1 END AS Retorno;
