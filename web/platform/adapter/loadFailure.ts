// The fixed explanation shown after the recorded text of an earlier failed database load: the
// SQL service applies the migrations only at the first load of a run, so nothing may load again.

export const DB_LOAD_FAILURE_EXPLANATION =
  '(The first load of the database in this app run failed with the error above. The database is not reloaded: ' +
  'the plugin removes the migrations on the first attempt, and a retry would open the database WITHOUT them. ' +
  'Close the app completely and start it again — the window\'s "Restart" will not help.)';

/** The message of a load refused because an earlier load of this run failed with `recorded`. */
export function recordedLoadFailureMessage(recorded: string): string {
  return `${recorded}\n\n${DB_LOAD_FAILURE_EXPLANATION}`;
}
