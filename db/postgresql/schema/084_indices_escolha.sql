-- The protocol chooser lists the protocols of one request status and of the
-- subjects of one destination, newest first: found through this index
-- without reading the other statuses' protocols.
CREATE INDEX IF NOT EXISTS ixProtocoloStatusAssunto ON proProtocolo(idStatusSolicitacao, idAssunto, dtProtocolo);
