// What a failure notification shows and copies, without React.

interface CommandBlockSpec {
  /** Shown above the command. */
  readonly hint: string;
  /** A command line shown in a copyable block. */
  readonly command: string;
}

export interface FailureAction {
  readonly label: string;
  readonly onClick: () => Promise<unknown> | unknown;
}

export interface FailureRequest {
  /** The failed action's name, already translated. */
  readonly title: string;
  /** The error's message. */
  readonly message: string;
  /** Further text, shown and copied only when not empty and not already inside the message. */
  readonly detail?: string | undefined;
  /** Copied but not shown. */
  readonly copyExtra?: string | undefined;
  readonly commandBlock?: CommandBlockSpec | undefined;
  readonly action?: FailureAction | undefined;
  /** Passed to the notification system as given; absent means its default (4000 ms). */
  readonly autoClose?: number | false | undefined;
}

/** The detail is shown (and copied) only when it is not empty and the message does not contain it. */
export function detailShown(message: string, detail: string | undefined): detail is string {
  return detail !== undefined && detail !== '' && !message.includes(detail);
}

/** Title, message, detail (when shown), copyExtra and command, absent or empty ones left out, one per line. */
export function failureCopyText(request: FailureRequest): string {
  const parts = [
    request.title,
    request.message,
    detailShown(request.message, request.detail) ? request.detail : undefined,
    request.copyExtra,
    request.commandBlock?.command,
  ];
  return parts.filter((part): part is string => typeof part === 'string' && part !== '').join('\n');
}

/** The message of a thrown value: an Error's message, else its text form. */
export function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
