# Prints the sheets and cells of a workbook as Spreadsheet::ParseExcel reads them.
use strict;
use warnings;
use Spreadsheet::ParseExcel;

my @lines;
my $parser = Spreadsheet::ParseExcel->new(NotSetCell => 1, CellHandler => sub {
  my (undef, $sheet, $row, $column, $cell) = @_;
  # It hands out UTF-16 units, not characters.
  my $text = $cell->value =~ s/([\x{D800}-\x{DBFF}])([\x{DC00}-\x{DFFF}])/
    chr(0x10000 + (ord($1) - 0xD800) * 0x400 + ord($2) - 0xDC00)/ger;
  $lines[$sheet] .= "$row\t$column\t$text\n";
});
my $book = $parser->parse($ARGV[0]) or die $parser->error;
binmode STDOUT, ':utf8';
print $book->worksheet($_)->get_name, "\n", $lines[$_] // '' for 0 .. $book->worksheet_count - 1;
