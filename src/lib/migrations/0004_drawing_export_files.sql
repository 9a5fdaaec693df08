CREATE TABLE drawing_export_files (
  drawing_id TEXT NOT NULL,
  folder TEXT NOT NULL,
  file_name TEXT NOT NULL,
  PRIMARY KEY (drawing_id, folder),
  UNIQUE (folder, file_name),
  FOREIGN KEY (drawing_id) REFERENCES entities (id) ON DELETE CASCADE
);
