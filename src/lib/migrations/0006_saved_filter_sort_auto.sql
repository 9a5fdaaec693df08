UPDATE saved_filters SET sort_by = 'auto' WHERE sort_by = 'created_at' AND sort_direction = 'desc';
